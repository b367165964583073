// Redirects (limit, method rewriting, not following) and the total time limit, on a real server.
#include <gtest/gtest.h>

#include "integration/host/http/http_test_support.h"
#include "support/loopback_http_server.h"

namespace vexlo::test {
namespace {

// /hop/<n>: redirects to /hop/<n-1> until /hop/0 answers 200.
// /see-other, /temporary: 303 and 307 to /echo. /slow-head: head after 300 ms.
// /stall-body: head and half the body, then silence.
void route(const ReceivedRequest& request, ServerConnection& connection) {
  const std::string& path = request.target;
  // The prefix test is a starts-with check. The number after "/hop/" (five characters) is the
  // count of hops still to go.
  if (path.rfind("/hop/", 0) == 0) {
    const int n = std::stoi(path.substr(5));
    if (n == 0) {
      connection.respond(200, "OK", {}, "arrived");
    } else {
      // Example: /hop/10 answers 302 to /hop/9, and so on. Ten redirects reach /hop/0, which is
      // the only hop that answers 200.
      connection.respond(302, "Found", {{"Location", "/hop/" + std::to_string(n - 1)}}, "moved");
    }
  } else if (path == "/see-other") {
    connection.respond(303, "See Other", {{"Location", "/echo"}}, "");
  } else if (path == "/temporary") {
    connection.respond(307, "Temporary Redirect", {{"Location", "/echo"}}, "");
  } else if (path == "/found") {
    connection.respond(302, "Found", {{"Location", "/echo"}}, "");
  } else if (path == "/to-ftp") {
    // The Location here is absolute and changes the scheme, unlike the relative Locations above.
    connection.respond(302, "Found", {{"Location", "ftp://127.0.0.1/x"}}, "");
  } else if (path == "/slow-head") {
    // The 300 ms pause comes before the status line, so a short limit expires before any part of
    // the response arrives.
    connection.pause(std::chrono::milliseconds(300));
    connection.respond(200, "OK", {}, "late");
  } else if (path == "/stall-body") {
    // The head promises 100 bytes but only 10 follow. The 20-second silence outlasts any limit the
    // tests set.
    connection.write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
    connection.pause(std::chrono::seconds(20));
  } else {
    // Every other path, /echo included, reports the method it received in X-Method and echoes the
    // body back. This lets the redirect tests see what the final hop was sent.
    connection.respond(200, "OK", {{"X-Method", request.method}}, request.body);
  }
}

class Redirects : public ::testing::Test {
 protected:
  // The server is declared before the bridge, so it is constructed first and is destroyed after
  // it.
  LoopbackHttpServer server{route};
  HostBridge host;
};

TEST_F(Redirects, TenHopsAreFollowedAndTheEleventhFails) {
  host::CommandResult ten = host.execute(httpRequest("GET", server.url("/hop/10")));
  ASSERT_TRUE(ten) << ten.error();
  EXPECT_EQ((*ten)["status"], 200);
  EXPECT_EQ((*ten)["body"], "arrived");
  EXPECT_EQ((*ten)["finalUrl"], server.url("/hop/0"));

  // /hop/11 needs eleven redirects. The eleventh would leave /hop/1, so the expected error names
  // /hop/1 and not the starting URL.
  host::CommandResult eleven = host.execute(httpRequest("GET", server.url("/hop/11")));
  ASSERT_FALSE(eleven);
  EXPECT_EQ(eleven.error().rfind("error following redirect for url (" + server.url("/hop/1") + ")", 0), 0u)
      << eleven.error();
}

TEST_F(Redirects, NotFollowingAnswersTheRedirectItself) {
  // With following switched off, the 302 itself is the result, including its body and its URL.
  host::CommandResult result = host.execute(httpRequest("GET", server.url("/hop/1"), {{"followRedirects", false}}));
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ((*result)["status"], 302);
  EXPECT_EQ((*result)["statusText"], "Found");
  EXPECT_EQ((*result)["body"], "moved");
  EXPECT_EQ((*result)["finalUrl"], server.url("/hop/1"));
  // The test expects header names in lowercase, with the Location header listed first.
  EXPECT_EQ((*result)["headers"][0], core::Json::array({"location", "/hop/0"}));
}

struct MethodCase {
  const char* name;
  std::string method;
  std::string path;
  std::string expectedMethod;
  std::string expectedBody;
};

// Reuses the Redirects fixture, so every parameter gets the same server and the same bridge.
class RedirectMethod : public Redirects, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(RedirectMethod, RewritesMethodAndBodyTheUsualWay) {
  const MethodCase& c = GetParam();
  // Each case sends a raw body with a Content-Type header. This lets the test see whether the body
  // and its header survive the redirect.
  host::CommandResult result =
      host.execute(httpRequest(c.method, server.url(c.path),
                               {{"bodyMode", "raw"},
                                {"rawBody", "payload"},
                                {"headers", core::Json::parse(R"([["Content-Type","text/plain"]])")}}));
  ASSERT_TRUE(result) << result.error();
  // This relies on X-Method being the first header of the /echo answer.
  EXPECT_EQ((*result)["headers"][0][1], c.expectedMethod);
  EXPECT_EQ((*result)["body"], c.expectedBody);
  const ReceivedRequest last = server.requests().back();
  // Content-Type is expected at /echo only when the body was carried over. It is dropped together
  // with the body.
  EXPECT_EQ(last.has("Content-Type"), !c.expectedBody.empty());
}

// The table: a 303 turns POST and PUT into GET without a body. A 302 turns only POST into GET and
// keeps PUT with its body. A 307 keeps the method and the body.
INSTANTIATE_TEST_SUITE_P(Cases, RedirectMethod,
                         ::testing::Values(MethodCase{"PostSeeOther", "POST", "/see-other", "GET", ""},
                                           MethodCase{"PutSeeOther", "PUT", "/see-other", "GET", ""},
                                           MethodCase{"PostFound", "POST", "/found", "GET", ""},
                                           MethodCase{"PutFound", "PUT", "/found", "PUT", "payload"},
                                           MethodCase{"PostTemporary", "POST", "/temporary", "POST", "payload"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Redirects, CredentialsStayWithTheirOrigin) {
  // Declared before origin because origin's handler captures it by reference. Destruction runs in
  // reverse order, so other outlives origin.
  LoopbackHttpServer other(
      [](const ReceivedRequest&, ServerConnection& connection) { connection.respond(200, "OK", {}, "other"); });
  LoopbackHttpServer origin([&other](const ReceivedRequest& request, ServerConnection& connection) {
    if (request.target == "/away") {
      connection.respond(302, "Found", {{"Location", other.url("/landed")}}, "");
    } else if (request.target == "/here") {
      connection.respond(302, "Found", {{"Location", "/landed"}}, "");
    } else {
      connection.respond(200, "OK", {}, "same");
    }
  });
  const core::Json headers =
      core::Json::parse(R"([["Authorization","Bearer secret"],["Cookie","s=1"],["X-Keep","1"]])");
  // Across origins, Authorization and Cookie are expected to be stripped, while an ordinary header
  // such as X-Keep is kept.
  ASSERT_TRUE(host.execute(httpRequest("GET", origin.url("/away"), {{"headers", headers}})));
  const ReceivedRequest away = other.requests().back();
  EXPECT_FALSE(away.has("Authorization"));
  EXPECT_FALSE(away.has("Cookie"));
  EXPECT_EQ(away.value("X-Keep"), "1");

  // A relative redirect stays on the same server, so the credentials are expected to arrive at
  // /landed unchanged.
  ASSERT_TRUE(host.execute(httpRequest("GET", origin.url("/here"), {{"headers", headers}})));
  const ReceivedRequest here = origin.requests().back();
  EXPECT_EQ(here.target, "/landed");
  EXPECT_EQ(here.value("Authorization"), "Bearer secret");
}

TEST_F(Redirects, RedirectToAnotherSchemeFails) {
  host::CommandResult result = host.execute(httpRequest("GET", server.url("/to-ftp")));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().rfind("error following redirect for url (" + server.url("/to-ftp") + ")", 0), 0u);
}

TEST_F(Redirects, ZeroTimeoutCountsAsOneMillisecond) {
  // The head comes only after 300 ms. Even so, a limit of 0 must fail with a send error, which
  // shows that 0 does not mean "no limit".
  host::CommandResult result = host.execute(httpRequest("GET", server.url("/slow-head"), {{"timeoutMs", 0}}));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().rfind("error sending request for url (" + server.url("/slow-head") + ")", 0), 0u)
      << result.error();
}

TEST_F(Redirects, TimeLimitCoversTheBody) {
  // The head arrives at once and only the body stalls. A body error at 400 ms shows that the limit
  // covers the whole exchange, not just the head.
  host::CommandResult result = host.execute(httpRequest("GET", server.url("/stall-body"), {{"timeoutMs", 400}}));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().rfind("request or response body error for url (" + server.url("/stall-body") + ")", 0), 0u)
      << result.error();
}

TEST_F(Redirects, ConnectionRefusedIsASendError) {
  int port;
  {
    // The server exists only inside this block, so its port is closed again before the request is
    // sent.
    LoopbackHttpServer closed([](const ReceivedRequest&, ServerConnection&) {});
    port = closed.port();
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
  host::CommandResult result = host.execute(httpRequest("GET", url));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().rfind("error sending request for url (" + url + ")", 0), 0u) << result.error();
}

TEST_F(Redirects, PlaceholderHostFailsAsASendErrorWithTheNormalisedUrl) {
  host::CommandResult result = host.execute(httpRequest("GET", "https://{{host}}/x"));
  ASSERT_FALSE(result);
  // The unexpanded placeholder is expected verbatim in the error text.
  EXPECT_EQ(result.error().rfind("error sending request for url (https://{{host}}/x)", 0), 0u) << result.error();
}

}  // namespace
}  // namespace vexlo::test
