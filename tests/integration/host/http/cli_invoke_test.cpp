// The engine's commands through `vexlo-cli invoke`, as scripts and CI use them.
#include <gtest/gtest.h>

#include "integration/host/http/http_test_support.h"
#include "support/loopback_http_server.h"

namespace vexlo::test {
namespace {

// The server answers 201 with its own phrase "Made", but the record's statusText is "Created", so
// the printed phrase is the standard one for the code rather than the server's. The body echoes
// back the method the server received.
TEST(CliInvoke, ExecuteHttpPrintsTheResponseRecord) {
  LoopbackHttpServer server([](const ReceivedRequest& request, ServerConnection& connection) {
    connection.respond(201, "Made", {{"Content-Type", "application/json"}}, R"({"method":")" + request.method + "\"}");
  });
  CliRun run =
      runCliInvoke("execute_http", {{"req", httpRequest("POST", server.url("/items"))}, {"requestId", "cli:1"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The whole of standard output is parsed as one JSON document, so this fails if anything besides
  // the record is printed there.
  const core::Json record = core::Json::parse(run.out);
  EXPECT_EQ(record["status"], 201);
  EXPECT_EQ(record["statusText"], "Created");
  EXPECT_EQ(record["body"], R"({"method":"POST"})");
}

// Each case fails in a different layer. Decoding errors inside `req` name the field and the
// expected type. A missing top-level key names the command and the key. A blank requestId gives
// the same text as through the bridge. The spill-range case names the missing contentType even
// though its other keys are present.
TEST(CliInvoke, ErrorsGoToStandardErrorWithExitStatusOne) {
  struct Case {
    std::string command;
    core::Json args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"execute_http",
       {{"req", {{"url", "http://x/"}}}, {"requestId", "a"}},
       "invalid args `req` for command `execute_http`: missing field `method`"},
      {"execute_http",
       {{"req", httpRequest("GET", "http://x/", {{"timeoutMs", -1}})}, {"requestId", "a"}},
       "invalid args `req` for command `execute_http`: invalid value: integer `-1`, expected u64"},
      {"execute_http",
       {{"req", httpRequest("GET", "http://x/", {{"headers", core::Json::parse(R"([["a"]])")}})}, {"requestId", "a"}},
       "invalid args `req` for command `execute_http`: invalid length 1, expected a tuple of size 2"},
      {"execute_http",
       {{"req", httpRequest("GET", "http://x/")}},
       "command execute_http missing required key requestId"},
      {"cancel_http_request", {{"requestId", "  "}}, "requestId is required"},
      {"read_response_spill_range",
       {{"spillPath", "/etc/hostname"}, {"byteOffset", 0}, {"byteLength", 1}},
       "command read_response_spill_range missing required key contentType"},
  };
  for (const Case& c : cases) {
    CliRun run = runCliInvoke(c.command, c.args);
    EXPECT_EQ(run.exitCode, 1) << c.command << " " << c.args.dump();
    // Standard error holds exactly the message followed by one newline, and standard output stays
    // empty.
    EXPECT_EQ(run.err, c.error + "\n");
    EXPECT_TRUE(run.out.empty());
  }
}

}  // namespace
}  // namespace vexlo::test
