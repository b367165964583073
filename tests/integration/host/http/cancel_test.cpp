// cancel_http_request against idle, trickling and finished exchanges, and reused request ids.
#include <gtest/gtest.h>

#include <QFuture>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "host/http/internal/execute_http.h"
#include "host/http/internal/http_payload.h"
#include "integration/host/http/http_test_support.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

class Cancel : public ::testing::Test {
 protected:
  std::atomic<bool> release{false};
  LoopbackHttpServer server{[this](const ReceivedRequest& request, ServerConnection& connection) {
    if (request.target == "/hold") {
      // Holds the response until released (or the server stops), however long that takes.
      while (!release) {
        if (!connection.pause(std::chrono::milliseconds(10))) return;
      }
      connection.respond(200, "OK", {}, "released");
    } else if (request.target == "/idle") {
      // Accepts the request and answers nothing until released.
      for (int i = 0; i < 2000 && !release; ++i) {
        if (!connection.pause(std::chrono::milliseconds(5))) return;
      }
      connection.respond(200, "OK", {}, "released");
    } else if (request.target == "/trickle") {
      connection.write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
      for (int i = 0; i < 1000; ++i) {
        if (!connection.write("x") || !connection.pause(std::chrono::milliseconds(20))) return;
      }
    } else {
      connection.respond(200, "OK", {}, "quick");
    }
  }};
  HostBridge host;

  QFuture<host::CommandResult> start(const std::string& path, const std::string& id) {
    return host.bridge.invoke("execute_http",
                              core::Json{{"req", httpRequest("GET", server.url(path))}, {"requestId", id}});
  }
  host::CommandResult cancel(const std::string& id) {
    return host.invoke("cancel_http_request", core::Json{{"requestId", id}});
  }
  bool waitForRequests(std::size_t count) {
    return waitUntil([&] { return server.requests().size() >= count; }, std::chrono::seconds(10));
  }
};

TEST_F(Cancel, StopsAnIdleExchangeAtOnce) {
  QFuture<host::CommandResult> running = start("/idle", "tab:1");
  ASSERT_TRUE(waitForRequests(1));
  ASSERT_TRUE(host.state.httpCancelRegistry.contains("tab:1"));
  host::CommandResult cancelled = cancel("tab:1");
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(cancelled->is_null());
  running.waitForFinished();
  ASSERT_FALSE(running.result());
  EXPECT_EQ(running.result().error(), "REQUEST_CANCELLED");
  EXPECT_FALSE(host.state.httpCancelRegistry.contains("tab:1"));
  // A second cancel finds nothing and still answers null.
  host::CommandResult again = cancel("tab:1");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->is_null());
}

TEST_F(Cancel, StopsAThrottledBody) {
  QFuture<host::CommandResult> running = start("/trickle", "tab:2");
  ASSERT_TRUE(waitForRequests(1));
  QThread::msleep(100);
  ASSERT_TRUE(cancel("tab:2"));
  running.waitForFinished();
  ASSERT_FALSE(running.result());
  EXPECT_EQ(running.result().error(), "REQUEST_CANCELLED");
}

TEST_F(Cancel, ReusedIdCancelsOnlyTheLaterExecution) {
  QFuture<host::CommandResult> first = start("/idle", "same");
  ASSERT_TRUE(waitForRequests(1));
  QFuture<host::CommandResult> second = start("/idle", "same");
  ASSERT_TRUE(waitForRequests(2));
  ASSERT_TRUE(cancel("same"));
  second.waitForFinished();
  ASSERT_FALSE(second.result());
  EXPECT_EQ(second.result().error(), "REQUEST_CANCELLED");
  EXPECT_FALSE(first.isFinished());

  release = true;
  first.waitForFinished();
  ASSERT_TRUE(first.result()) << first.result().error();
  EXPECT_EQ(first.result().value()["body"], "released");
  EXPECT_FALSE(host.state.httpCancelRegistry.contains("same"));
}

TEST_F(Cancel, AfterCompletionTheResultStands) {
  host::CommandResult done = host.execute(httpRequest("GET", server.url("/quick")), "tab:3");
  ASSERT_TRUE(done) << done.error();
  EXPECT_FALSE(host.state.httpCancelRegistry.contains("tab:3"));
  host::CommandResult cancelled = cancel("tab:3");
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(cancelled->is_null());
  EXPECT_EQ((*done)["body"], "quick");
}

TEST_F(Cancel, RacingACompletingExchangeGivesOneOutcome) {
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

// More executions than any fixed pool has threads: each is cancellable from the moment it is
// invoked, and a cancel never waits behind the transfers.
TEST_F(Cancel, EveryExecutionStaysCancellableWhenMoreThanSixtyFourAreInFlight) {
  constexpr int kExecutions = 70;
  // However the test ends, the held responses are released, so no transfer outlives it.
  struct ReleaseOnExit {
    std::atomic<bool>& release;
    ~ReleaseOnExit() { release = true; }
  } releaseOnExit{release};
  std::vector<QFuture<host::CommandResult>> running;
  for (int i = 0; i < kExecutions; ++i) {
    const std::string id = "many:" + std::to_string(i);
    running.push_back(host.bridge.invoke(
        "execute_http",
        core::Json{{"req", httpRequest("GET", server.url("/hold"), {{"timeoutMs", 600000}})}, {"requestId", id}}));
    // Registered when invoked, before it waits for anything.
    EXPECT_TRUE(host.state.httpCancelRegistry.contains(id)) << id;
  }
  // Wait for the transfers that get a thread to be under way (a generous bound).
  waitUntil([&] { return server.requests().size() >= kExecutions; }, std::chrono::seconds(30));

  const std::vector<int> cancelled = {3, 66, 69};  // an early one and ones beyond the 64th
  for (int i : cancelled) {
    QFuture<host::CommandResult> cancel =
        host.bridge.invoke("cancel_http_request", core::Json{{"requestId", "many:" + std::to_string(i)}});
    EXPECT_TRUE(waitUntil([&] { return cancel.isFinished(); }, std::chrono::seconds(20)))
        << "cancel " << i << " waited";
  }
  for (int i : cancelled) {
    ASSERT_TRUE(waitUntil([&] { return running[i].isFinished(); }, std::chrono::seconds(20)))
        << "execution " << i << " ignored its cancel";
    ASSERT_FALSE(running[i].result());
    EXPECT_EQ(running[i].result().error(), "REQUEST_CANCELLED");
  }
  EXPECT_FALSE(running[0].isFinished()) << "the others are still held";

  release = true;
  for (int i = 0; i < kExecutions; ++i) {
    running[i].waitForFinished();
    if (std::find(cancelled.begin(), cancelled.end(), i) != cancelled.end()) continue;
    ASSERT_TRUE(running[i].result()) << i << ": " << running[i].result().error();
    EXPECT_EQ(running[i].result().value()["body"], "released");
    EXPECT_FALSE(host.state.httpCancelRegistry.contains("many:" + std::to_string(i)));
  }
}

// A cancel that arrives before the execution has started: it answers the cancel without
// reading or sending anything, and its entry is gone afterwards.
TEST_F(Cancel, ACancelBeforeTheStartMeansNothingIsSent) {
  host::http::HttpExecution execution(host.state.httpCancelRegistry, "early:1");
  ASSERT_TRUE(host.state.httpCancelRegistry.contains("early:1"));
  ASSERT_TRUE(cancel("early:1"));
  core::Result<host::http::HttpRequestPayload> payload =
      host::http::decodeHttpRequestPayload(httpRequest("GET", server.url("/quick")));
  ASSERT_TRUE(payload) << payload.error();
  core::Result<core::Json> result = execution.run(*payload);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "REQUEST_CANCELLED");
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(host.state.httpCancelRegistry.contains("early:1"));
}

// Reading a file part is part of the cancellable work. A pipe that a writer keeps open stands
// for a file that is slow to read (a large file, a network mount): the read never ends by itself.
TEST_F(Cancel, StopsReadingAFilePart) {
  QTemporaryDir directory;
  ASSERT_TRUE(directory.isValid());
  const std::string pipePath = directory.path().toStdString() + "/upload.bin";
  ASSERT_EQ(::mkfifo(pipePath.c_str(), 0600), 0);
  const int writer = ::open(pipePath.c_str(), O_RDWR | O_CLOEXEC);  // holds the pipe open
  ASSERT_GE(writer, 0);
  const std::string someBytes(4096, 'x');
  ASSERT_EQ(::write(writer, someBytes.data(), someBytes.size()), static_cast<ssize_t>(someBytes.size()));

  const core::Json form =
      core::Json::array({core::Json{{"key", "file"}, {"value", ""}, {"type", "file"}, {"filePath", pipePath}}});
  QFuture<host::CommandResult> running = host.bridge.invoke(
      "execute_http",
      core::Json{{"req", httpRequest("POST", server.url("/quick"), {{"bodyMode", "form-data"}, {"formData", form}})},
                 {"requestId", "upload:1"}});
  QThread::msleep(200);  // usually under way by now; a cancel before the read must stop it too
  ASSERT_TRUE(cancel("upload:1"));
  const bool stopped = waitUntil([&] { return running.isFinished(); }, std::chrono::seconds(20));
  ::close(writer);  // lets a reader that ignored the cancel finish, so the test ends either way
  running.waitForFinished();
  EXPECT_TRUE(stopped) << "the cancel did not interrupt reading the file part";
  ASSERT_FALSE(running.result());
  EXPECT_EQ(running.result().error(), "REQUEST_CANCELLED");
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Cancel, BlankIdsAreRefused) {
  for (const char* id : {"", "  ", "\t\n", "\xE2\x80\x83"}) {  // the last is an em space
    host::CommandResult cancelled = cancel(id);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(cancelled.error(), "requestId is required");
    host::CommandResult executed = host.execute(httpRequest("GET", server.url("/quick")), id);
    ASSERT_FALSE(executed);
    EXPECT_EQ(executed.error(), "requestId is required");
  }
  EXPECT_TRUE(server.requests().empty());
  host::CommandResult unknown = cancel("never-registered");
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(unknown->is_null());
}

}  // namespace
}  // namespace vexlo::test
