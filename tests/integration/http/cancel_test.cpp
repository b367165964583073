// cancel_http_request against idle, trickling and finished exchanges, and reused request ids.
#include <gtest/gtest.h>

#include <QFuture>

#include <QThread>

#include <atomic>

#include "http_test_support.h"
#include "loopback_http_server.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

// Each test gets its own loopback server and host. The server handler chooses its behaviour from
// the request target, and `release` lets a test end the idle wait from outside the handler.
class Cancel : public ::testing::Test {
 protected:
  // The test body sets this flag and the idle branch of the handler polls it between pauses.
  std::atomic<bool> release{false};
  LoopbackHttpServer server{[this](const ReceivedRequest& request, ServerConnection& connection) {
    if (request.target == "/idle") {
      // Accepts the request and answers nothing until released.
      for (int i = 0; i < 2000 && !release; ++i) {
        // The loop waits at most about ten seconds (2000 pauses of 5 ms) before answering anyway.
        // When a pause reports false, the handler returns without sending any response.
        if (!connection.pause(std::chrono::milliseconds(5))) return;
      }
      connection.respond(200, "OK", {}, "released");
    } else if (request.target == "/trickle") {
      // The headers promise 1000 body bytes, sent one every 20 ms. A full body would take about
      // twenty seconds, so a cancel lands while the body is still arriving.
      connection.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
      for (int i = 0; i < 1000; ++i) {
        // The handler stops trickling as soon as a write or a pause fails.
        if (!connection.write("x") || !connection.pause(std::chrono::milliseconds(20))) return;
      }
    } else {
      connection.respond(200, "OK", {}, "quick");
    }
  }};
  HostBridge host;

  // `start` goes through the bridge and returns a future, so the exchange keeps running while the
  // test goes on. The requestId is the key that cancel_http_request looks up.
  QFuture<host::CommandResult> start(const std::string& path, const std::string& id) {
    return host.bridge.invoke("execute_http", Json{{"req", httpRequest("GET", server.url(path))}, {"requestId", id}});
  }
  host::CommandResult cancel(const std::string& id) {
    // `cancel` runs synchronously and returns its result directly.
    return host.invoke("cancel_http_request", Json{{"requestId", id}});
  }
  bool waitForRequests(std::size_t count) {
    // Waiting until the server has seen `count` requests makes sure the exchange is in flight
    // before it is cancelled. The wait gives up after ten seconds.
    return waitUntil([&] { return server.requests().size() >= count; }, std::chrono::seconds(10));
  }
};

TEST_F(Cancel, StopsAnIdleExchangeAtOnce) {
  QFuture<host::CommandResult> running = start("/idle", "tab:1");
  ASSERT_TRUE(waitForRequests(1));
  // A running exchange is registered under its requestId.
  ASSERT_TRUE(host.state.httpCancelRegistry.contains("tab:1"));
  host::CommandResult cancelled = cancel("tab:1");
  ASSERT_TRUE(cancelled);
  // A successful cancel answers null; the cancelled execution itself fails with REQUEST_CANCELLED.
  EXPECT_TRUE(cancelled->is_null());
  running.waitForFinished();
  ASSERT_FALSE(running.result());
  EXPECT_EQ(running.result().error(), "REQUEST_CANCELLED");
  // The registry entry is gone once the execution has finished.
  EXPECT_FALSE(host.state.httpCancelRegistry.contains("tab:1"));
  // A second cancel finds nothing and still answers null.
  host::CommandResult again = cancel("tab:1");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->is_null());
}

TEST_F(Cancel, StopsAThrottledBody) {
  QFuture<host::CommandResult> running = start("/trickle", "tab:2");
  ASSERT_TRUE(waitForRequests(1));
  // The pause lets the headers and some body bytes arrive, so the cancel hits the body phase
  // rather than the wait for headers.
  QThread::msleep(100);
  ASSERT_TRUE(cancel("tab:2"));
  running.waitForFinished();
  ASSERT_FALSE(running.result());
  EXPECT_EQ(running.result().error(), "REQUEST_CANCELLED");
}

TEST_F(Cancel, ReusedIdCancelsOnlyTheLaterExecution) {
  QFuture<host::CommandResult> first = start("/idle", "same");
  ASSERT_TRUE(waitForRequests(1));
  // The second execution registers under the same id while the first is still waiting.
  QFuture<host::CommandResult> second = start("/idle", "same");
  ASSERT_TRUE(waitForRequests(2));
  ASSERT_TRUE(cancel("same"));
  second.waitForFinished();
  ASSERT_FALSE(second.result());
  EXPECT_EQ(second.result().error(), "REQUEST_CANCELLED");
  // The earlier execution is untouched by a cancel aimed at the reused id.
  EXPECT_FALSE(first.isFinished());

  // Setting the flag lets the first idle handler answer "released".
  release = true;
  first.waitForFinished();
  ASSERT_TRUE(first.result()) << first.result().error();
  EXPECT_EQ((*first.result())["body"], "released");
  EXPECT_FALSE(host.state.httpCancelRegistry.contains("same"));
}

TEST_F(Cancel, AfterCompletionTheResultStands) {
  // `host.execute` blocks until the exchange completes.
  host::CommandResult done = host.execute(httpRequest("GET", server.url("/quick")), "tab:3");
  ASSERT_TRUE(done) << done.error();
  EXPECT_FALSE(host.state.httpCancelRegistry.contains("tab:3"));
  // Cancelling a finished id is a no-op that answers null and leaves the earlier result unchanged.
  host::CommandResult cancelled = cancel("tab:3");
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(cancelled->is_null());
  EXPECT_EQ((*done)["body"], "quick");
}

TEST_F(Cancel, RacingACompletingExchangeGivesOneOutcome) {
  // The cancel may land before, during or after a quick exchange. Whichever way it goes, each run
  // ends in exactly one of the two outcomes and leaves no registry entry.
  for (int i = 0; i < 20; ++i) {
    const std::string id = "race:" + std::to_string(i);
    QFuture<host::CommandResult> running = start("/quick", id);
    (void)cancel(id);
    running.waitForFinished();
    const host::CommandResult result = running.result();
    if (result) {
      EXPECT_EQ((*result)["body"], "quick");
    } else {
      EXPECT_EQ(result.error(), "REQUEST_CANCELLED");
    }
    EXPECT_FALSE(host.state.httpCancelRegistry.contains(id));
  }
}

TEST_F(Cancel, BlankIdsAreRefused) {
  // Ids made only of whitespace, including a non-ASCII space, count as blank.
  for (const char* id : {"", "  ", "\t\n", "\xE2\x80\x83"}) {  // the last is an em space
    host::CommandResult cancelled = cancel(id);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), "requestId is required");
    host::CommandResult executed = host.execute(httpRequest("GET", server.url("/quick")), id);
    ASSERT_FALSE(executed);
    EXPECT_EQ(executed.error(), "requestId is required");
  }
  // Blank ids are refused before any request reaches the server.
  EXPECT_TRUE(server.requests().empty());
  // An id that was never registered is not an error; the cancel answers null.
  host::CommandResult unknown = cancel("never-registered");
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(unknown->is_null());
}

}  // namespace
}  // namespace vexlo::test
