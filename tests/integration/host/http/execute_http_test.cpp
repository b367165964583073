// execute_http against a scripted loopback server: request shape, response record, bodies, spill.
#include <gtest/gtest.h>

#include <link.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "host/http/internal/spill_store.h"
#include "integration/host/http/http_test_support.h"
#include "support/loopback_http_server.h"

namespace vexlo::test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Replaces each "%XX" with the byte whose two hex digits follow, parsed by stoi in base 16. For
// example, "%C3" becomes the single byte 0xC3. A '%' without two characters after it is copied as
// it stands.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Answers by path; the server echoes enough for each case.
void route(const ReceivedRequest& request, ServerConnection& connection) {
  const std::string& path = request.target;
  if (path == "/cookies") {
    // Set-Cookie appears in two casings, and X-Trace is split around Content-Type. X-Bin carries
    // non-ASCII bytes, and the reason phrase is not the standard one. The grouping and filtering
    // test below relies on this exact order.
    connection.write(
        "HTTP/1.1 200 Everything Fine\r\nSet-Cookie: a=1\r\nX-Trace: one\r\nset-cookie: b=2\r\n"
        "Content-Type: text/plain\r\nX-Trace: two\r\nX-Bin: caf\xC3\xA9\r\nContent-Length: 2\r\n\r\nok");
  } else if (path == "/chunked") {
    // There are two chunks of 5 and 6 bytes. After the zero-length chunk comes a trailer field,
    // X-Sum.
    connection.write(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-Sum\r\n\r\n"
        "5\r\nhello\r\n6\r\n world\r\n0\r\nX-Sum: 11\r\n\r\n");
  } else if (path == "/gzip") {
    // The gzip encoding of "hi\n": returned exactly as sent, never decompressed.
    connection.respond(
        200, "OK", {{"Content-Encoding", "gzip"}, {"Content-Type", "text/plain"}},
        std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xcb\xc8\xe4\x02\x00\x7a\x7a\x6f\xed\x03\x00\x00\x00",
                    23));
  } else if (path == "/bad-name") {
    // Any server can send a header name with a byte that is not UTF-8.
    connection.write("HTTP/1.1 200 OK\r\nX-\xFF\xFEName: v\r\nContent-Length: 2\r\n\r\nok");
  } else if (path == "/status299") {
    // Status 299 has an empty reason phrase after the space, and the response has no body.
    connection.write("HTTP/1.1 299 \r\nContent-Length: 0\r\n\r\n");
  } else if (path.rfind("/bytes/", 0) == 0) {
    // /bytes/<count>/<fill>/<content type or "-">
    const std::string rest = path.substr(7);
    const std::size_t slash = rest.find('/');
    const std::size_t count = std::stoul(rest.substr(0, slash));
    const std::string fillAndType = rest.substr(slash + 1);
    const std::size_t slash2 = fillAndType.find('/');
    const std::string fill = percentDecoded(fillAndType.substr(0, slash2));
    std::string type = percentDecoded(fillAndType.substr(slash2 + 1));
    for (char& c : type)
      if (c == '~') c = '/';
    std::string body;
    if (fill == "png") {
      // The signature contains NUL bytes, so its length of 16 is passed explicitly rather than
      // taken from the literal.
      const std::string signature("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
      while (body.size() < count) body += signature;
    } else {
      while (body.size() < count) body += fill;
    }
    // This cuts the last repetition short, so the body is exactly count bytes. For example,
    // "/bytes/2/%FF/..." repeats the one decoded byte twice.
    body.resize(count);
    Pairs headers;
    // A type of "-" means the response has no Content-Type header at all.
    if (type != "-") headers.emplace_back("Content-Type", type);
    connection.respond(200, "OK", headers, body);
  } else {
    connection.respond(200, "OK", {{"Content-Type", "application/json"}}, R"({"echo":true})");
  }
}

// Each test gets a fresh server running `route` and a fresh host, so server.requests() only holds
// this test's traffic.
class ExecuteHttp : public ::testing::Test {
 protected:
  LoopbackHttpServer server{route};
  HostBridge host;

  // A failure is recorded, but an empty object is returned instead of dereferencing the error. The
  // test then goes on and fails on its own checks.
  core::Json ok(const core::Json& request) {
    host::CommandResult result = host.execute(request);
    EXPECT_TRUE(result) << result.error();
    return result ? *result : core::Json::object();
  }
  // Returns the error text, or an empty string when the request unexpectedly succeeded.
  std::string error(const core::Json& request) {
    host::CommandResult result = host.execute(request);
    EXPECT_FALSE(result) << "unexpected success";
    return result ? std::string() : result.error();
  }
  // Returns a default ReceivedRequest when nothing has arrived yet, so the checks compare against
  // empty fields.
  ReceivedRequest lastRequest() {
    auto all = server.requests();
    return all.empty() ? ReceivedRequest{} : all.back();
  }
};

// Walks every loaded object with dl_iterate_phdr and looks for "libcurl" anywhere in its path. The
// callback returns 0 so the walk continues over all objects.
bool libcurlLoaded() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && std::string_view(info->dlpi_name).find("libcurl") != std::string_view::npos)
          *static_cast<bool*>(out) = true;
        return 0;
      },
      &found);
  return found;
}

// libcurl (and the twenty libraries it brings) is opened by the first exchange, not at start-up.
TEST_F(ExecuteHttp, LibcurlOpensWithTheFirstExchange) {
  // This holds only if nothing earlier in the same process has already loaded libcurl.
  EXPECT_FALSE(libcurlLoaded());
  EXPECT_EQ(ok(httpRequest("GET", server.url("/json")))["status"], 200);
  EXPECT_TRUE(libcurlLoaded());
  EXPECT_EQ(ok(httpRequest("GET", server.url("/json")))["status"], 200);
}

// The keys are collected into a vector in iteration order, so both the set of members and their
// order are checked.
TEST_F(ExecuteHttp, ResponseRecordHasEveryMemberInOrder) {
  const core::Json record = ok(httpRequest("GET", server.url("/json")));
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.items()) keys.push_back(key);
  const std::vector<std::string> expected = {"status",       "statusText",  "headers",       "body",
                                             "bodyEncoding", "bodyBytes",   "bodyTruncated", "latencyMs",
                                             "timestamp",    "contentType", "finalUrl"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(record["status"], 200);
  EXPECT_EQ(record["body"], R"({"echo":true})");
  // {"echo":true} is 13 bytes long.
  EXPECT_EQ(record["bodyBytes"], 13);
  EXPECT_EQ(record["contentType"], "application/json");
  EXPECT_EQ(record["finalUrl"], server.url("/json"));
  EXPECT_TRUE(record["latencyMs"].is_number_unsigned());
  const std::string timestamp = record["timestamp"];
  EXPECT_FALSE(timestamp.empty());
  // The timestamp must be a non-empty string made only of decimal digits.
  EXPECT_EQ(timestamp.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(ExecuteHttp, HeadersAreGroupedLowerCasedAndVisibleAsciiOnly) {
  const core::Json record = ok(httpRequest("GET", server.url("/cookies")));
  const core::Json expected = core::Json::parse(R"([["set-cookie","a=1"],["set-cookie","b=2"],["x-trace","one"],
      ["x-trace","two"],["content-type","text/plain"],["x-bin",""],["content-length","2"]])");
  // Repeated names are moved next to the first one with that name. Names are lower-cased. The
  // X-Bin value, which is not visible ASCII, becomes empty.
  EXPECT_EQ(record["headers"], expected);
  EXPECT_EQ(record["statusText"], "OK") << "the server's own phrase is never used";
}

TEST_F(ExecuteHttp, HeaderNamesThatAreNotUtf8AreReplaced) {
  const core::Json record = ok(httpRequest("GET", server.url("/bad-name")));
  // The bytes 0xFF and 0xFE each become U+FFFD, and the rest of the name is lower-cased.
  EXPECT_EQ(record["headers"], core::Json::parse(R"([["x-\ufffd\ufffdname","v"],["content-length","2"]])"));
  // The headless tool writes the same answer (it used to abort on it).
  CliRun run =
      runCliInvoke("execute_http", {{"req", httpRequest("GET", server.url("/bad-name"))}, {"requestId", "cli:2"}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // On the command line, each replacement character comes out as its three-byte UTF-8 encoding.
  EXPECT_EQ(core::Json::parse(run.out)["headers"][0][0], "x-\xEF\xBF\xBD\xEF\xBF\xBDname");
}

TEST_F(ExecuteHttp, ChunkedBodyIsJoinedAndTrailersAreNotHeaders) {
  const core::Json record = ok(httpRequest("GET", server.url("/chunked")));
  EXPECT_EQ(record["body"], "hello world");
  EXPECT_EQ(record["bodyBytes"], 11);
  // The body is the two chunks joined (5 + 6 = 11 bytes). The X-Sum trailer is not listed among
  // the headers.
  EXPECT_EQ(record["headers"], core::Json::parse(R"([["transfer-encoding","chunked"],["trailer","X-Sum"]])"));
}

TEST_F(ExecuteHttp, CompressedBodiesArriveAsSent) {
  const core::Json record = ok(httpRequest("GET", server.url("/gzip")));
  // No Accept-Encoding is sent. The gzip bytes still come back exactly as received: all 23 of
  // them, neither inflated nor re-counted.
  EXPECT_FALSE(lastRequest().has("Accept-Encoding"));
  EXPECT_EQ(record["bodyBytes"], 23);
  // Content-type text/plain makes this text, so the gzip bytes that are not UTF-8 turn into
  // replacement characters.
  EXPECT_EQ(record["bodyEncoding"], "utf8");  // text/plain: replacement characters, not inflated text
  EXPECT_NE(record["body"], "hi\n");
}

TEST_F(ExecuteHttp, UnregisteredStatusHasAnEmptyPhrase) {
  const core::Json record = ok(httpRequest("GET", server.url("/status299")));
  EXPECT_EQ(record["status"], 299);
  EXPECT_EQ(record["statusText"], "");
  EXPECT_EQ(record["body"], "");
  EXPECT_EQ(record["bodyEncoding"], "utf8");
  EXPECT_EQ(record["bodyBytes"], 0);
}

TEST_F(ExecuteHttp, DefaultHeadersOnlyWhenAbsentAndNoCompressionAsked) {
  ok(httpRequest("GET", server.url("/")));
  ReceivedRequest sent = lastRequest();
  // Defaults are added only when the request lacks the header. The lower-case "user-agent" and
  // upper-case "ACCEPT" below still replace them, so the match ignores case.
  EXPECT_EQ(sent.values("User-Agent"), std::vector<std::string>{"ZANTRO-API-Client/0.1"});
  EXPECT_EQ(sent.values("Accept"), std::vector<std::string>{"*/*"});
  EXPECT_FALSE(sent.has("Accept-Encoding"));
  EXPECT_FALSE(sent.has("Cookie"));

  ok(httpRequest("GET", server.url("/"),
                 {{"headers", core::Json::parse(R"([["user-agent","mine"],["ACCEPT","text/csv"]])")}}));
  sent = lastRequest();
  EXPECT_EQ(sent.values("User-Agent"), std::vector<std::string>{"mine"});
  EXPECT_EQ(sent.values("Accept"), std::vector<std::string>{"text/csv"});
}

TEST_F(ExecuteHttp, HeaderPairsAreSentInOrderRepeatedAndBlankNamesSkipped) {
  // Blank means Unicode white space: a no-break space or an ideographic space is blank too.
  ok(httpRequest("GET", server.url("/"),
                 {{"headers", core::Json::parse(R"([["X-A","1"],["   ","dropped"],["X-A","1"],["\u00a0","dropped"],)"
                                                R"(["\t\u3000 ","dropped"],["X-Empty",""],["X-B","é"]])")}}));
  const ReceivedRequest sent = lastRequest();
  // The repeated pair is sent twice, in order, and a header with an empty value is still sent.
  // Names that are blank, including U+00A0 and U+3000, are dropped together with their values.
  EXPECT_EQ(sent.values("X-A"), (std::vector<std::string>{"1", "1"}));
  EXPECT_TRUE(sent.has("X-Empty"));
  EXPECT_EQ(sent.value("X-B"), "é");
  for (const auto& [name, value] : sent.headers) EXPECT_NE(value, "dropped");
}

// An empty url means the server's root. The error is compared only up to expectedPrefix, because
// some messages end with system text.
struct RejectedRequestCase {
  const char* name;
  core::Json overrides;
  std::string method;
  std::string url;
  std::string expectedPrefix;
};

class RejectedRequest : public ExecuteHttp, public ::testing::WithParamInterface<RejectedRequestCase> {};

TEST_P(RejectedRequest, FailsBeforeAnythingIsSent) {
  const RejectedRequestCase& c = GetParam();
  const std::string url = c.url.empty() ? server.url("/") : c.url;
  const std::string text = error(httpRequest(c.method, url, c.overrides));
  EXPECT_EQ(text.substr(0, c.expectedPrefix.size()), c.expectedPrefix) << text;
  // Every case is refused before a connection is made, so the server records no request.
  EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedRequest,
    ::testing::Values(
        RejectedRequestCase{"EmptyMethod", core::Json::object(), "", "", "Unsupported method: "},
        RejectedRequestCase{"MethodWithSpace", core::Json::object(), "GE T", "", "Unsupported method: GE T"},
        RejectedRequestCase{"NotAUrl", core::Json::object(), "GET", "not a url", "builder error"},
        RejectedRequestCase{"UnsupportedScheme", core::Json::object(), "GET", "ftp://127.0.0.1/x",
                            "builder error for url (ftp://127.0.0.1/x)"},
        RejectedRequestCase{"NoHost", core::Json::object(), "GET", "file:///etc/passwd", "builder error"},
        RejectedRequestCase{
            "InvalidHeaderName", {{"headers", core::Json::parse(R"([["Bad Name","x"]])")}}, "GET", "", "builder error"},
        RejectedRequestCase{
            "InvalidHeaderValue", {{"headers", core::Json::parse(R"([["X","a\nb"]])")}}, "GET", "", "builder error"},
        RejectedRequestCase{
            "FilePartWithoutPath",
            {{"bodyMode", "form-data"},
             {"formData", core::Json::parse(R"([{"key":"doc","value":"","type":"file","filePath":null}])")}},
            "POST",
            "",
            "form-data file part 'doc' is missing filePath"},
        // The path is not cut at the NUL (that would read /etc/passwd).
        RejectedRequestCase{
            "FilePathWithNul",
            {{"bodyMode", "form-data"},
             {"formData",
              core::Json::parse(R"([{"key":"doc","value":"","type":"file","filePath":"/etc/passwd\u0000.txt"}])")}},
            "POST",
            "",
            std::string("Failed to read file /etc/passwd") + '\0' + ".txt: " + host::http::systemErrorText(EINVAL)},
        RejectedRequestCase{
            "UnreadableFilePart",
            {{"bodyMode", "form-data"},
             {"formData",
              core::Json::parse(R"([{"key":"doc","value":"","type":"file","filePath":"/nonexistent/x.bin"}])")}},
            "POST",
            "",
            "Failed to read file /nonexistent/x.bin: "}),
    [](const auto& info) { return std::string(info.param.name); });

// libcurl takes no text option longer than 8,000,000 bytes. Such a method is a valid token, but
// an unchecked refusal of CURLOPT_CUSTOMREQUEST would send GET (or, with a body, POST) instead.
TEST_F(ExecuteHttp, MethodThatLibcurlRefusesFailsInsteadOfSendingAnother) {
  // 8,000,001 bytes is one more than libcurl's limit on text options. Both the bodiless case and
  // the raw-body case must fail rather than fall back to GET or POST.
  const std::string method(8'000'001, 'X');
  const std::string url = server.url("/");
  for (const core::Json& overrides : {core::Json::object(), core::Json{{"bodyMode", "raw"}, {"rawBody", "x"}}}) {
    EXPECT_EQ(error(httpRequest(method, url, overrides)),
              "error sending request for url (" + url +
                  "): libcurl refused CURLOPT_CUSTOMREQUEST: " + "A libcurl function was given a bad argument")
        << overrides.dump();
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ExecuteHttp, MethodIsSentByteForByte) {
  // A lower-case method is sent unchanged, not upper-cased.
  ok(httpRequest("get", server.url("/")));
  EXPECT_EQ(lastRequest().method, "get");
  ok(httpRequest("PURGE", server.url("/")));
  EXPECT_EQ(lastRequest().method, "PURGE");
  const core::Json head = ok(httpRequest("HEAD", server.url("/")));
  EXPECT_EQ(lastRequest().method, "HEAD");
  // A HEAD response carries no body, so both the byte count and the text are empty.
  EXPECT_EQ(head["bodyBytes"], 0);
  EXPECT_EQ(head["body"], "");
}

TEST_F(ExecuteHttp, UrlIsNormalisedOnTheWireAndInFinalUrl) {
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  // Spaces are percent-encoded and "./" and "c/../" are resolved. The fragment is not sent on the
  // wire but stays in finalUrl.
  const core::Json record = ok(httpRequest("GET", base + "/a b/./c/../d?q=x y#frag"));
  EXPECT_EQ(lastRequest().target, "/a%20b/d?q=x%20y");
  EXPECT_EQ(record["finalUrl"], base + "/a%20b/d?q=x%20y#frag");
  // A bare origin gains a "/" path.
  EXPECT_EQ(ok(httpRequest("GET", base))["finalUrl"], base + "/");
}

TEST_F(ExecuteHttp, UrlencodedBodyAndItsContentType) {
  ok(httpRequest("POST", server.url("/"),
                 {{"bodyMode", "urlencoded"}, {"urlencoded", core::Json::parse(R"([["a b","c&d"],["é","~"]])")}}));
  ReceivedRequest sent = lastRequest();
  // "a b" becomes "a+b", '&' becomes %26, "é" becomes its two UTF-8 bytes %C3%A9, and '~' becomes
  // %7E.
  EXPECT_EQ(sent.body, "a+b=c%26d&%C3%A9=%7E");
  EXPECT_EQ(sent.values("Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});

  ok(httpRequest("POST", server.url("/"),
                 {{"bodyMode", "urlencoded"},
                  {"urlencoded", core::Json::parse(R"([["a","1"]])")},
                  {"headers", core::Json::parse(R"([["content-type","text/plain"]])")}}));
  sent = lastRequest();
  // A Content-Type given in the request's headers replaces the form type instead of being added
  // next to it.
  EXPECT_EQ(sent.values("Content-Type"), std::vector<std::string>{"text/plain"});
}

TEST_F(ExecuteHttp, RawBodyIsSentWithoutAnAddedContentType) {
  ok(httpRequest("PUT", server.url("/"), {{"bodyMode", "raw"}, {"rawBody", "{\"x\":1}"}}));
  ReceivedRequest sent = lastRequest();
  EXPECT_EQ(sent.method, "PUT");
  EXPECT_EQ(sent.body, "{\"x\":1}");
  // A raw body gets no added Content-Type, and no Expect header goes out with it.
  EXPECT_FALSE(sent.has("Content-Type"));
  EXPECT_FALSE(sent.has("Expect"));

  // A null rawBody still sends an empty body with an explicit Content-Length of 0. With bodyMode
  // "none", any rawBody is ignored.
  ok(httpRequest("POST", server.url("/"), {{"bodyMode", "raw"}, {"rawBody", nullptr}}));
  EXPECT_EQ(lastRequest().value("Content-Length"), "0");
  ok(httpRequest("POST", server.url("/"), {{"bodyMode", "none"}, {"rawBody", "ignored"}}));
  EXPECT_EQ(lastRequest().body, "");
}

TEST_F(ExecuteHttp, MultipartCarriesTextAndFileParts) {
  // The upper-case ".PNG" extension still gives the file part the type image/png. Its "value" is
  // ignored in favour of the file's bytes.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "vexlo-upload-test.PNG";
  const std::string bytes("\x89PNG\r\n\x1a\n\0binary", 15);
  std::ofstream(file, std::ios::binary) << bytes;
  ok(httpRequest(
      "POST", server.url("/"),
      {{"bodyMode", "form-data"},
       {"headers", core::Json::parse(R"([["Content-Type","text/x-kept"]])")},
       {"formData",
        core::Json::array(
            {core::Json{{"key", "note"}, {"value", "hello"}, {"type", "text"}},
             core::Json{{"key", "pic"}, {"value", "ignored"}, {"type", "file"}, {"filePath", file.string()}}})}}));
  std::filesystem::remove(file);
  const ReceivedRequest sent = lastRequest();
  const std::vector<std::string> types = sent.values("Content-Type");
  // Here the user's Content-Type does not replace the multipart one. Both are sent, the user's
  // first.
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0], "text/x-kept");
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(types[1].rfind(prefix, 0), 0u);
  const std::string boundary = types[1].substr(prefix.size());
  // 64 hex digits plus 3 dashes gives 67 characters.
  EXPECT_EQ(boundary.size(), 4u * 16 + 3);
  EXPECT_EQ(boundary.find_first_not_of("0123456789abcdef-"), std::string::npos);
  // This is the exact wire layout: each part opens with "--boundary", has its headers, a blank
  // line, the content and CRLF, and the body ends with "--boundary--". The file part also carries
  // its file name and type.
  const std::string expected =
      "--" + boundary + "\r\nContent-Disposition: form-data; name=\"note\"\r\n\r\nhello\r\n--" + boundary +
      "\r\nContent-Disposition: form-data; name=\"pic\"; filename=\"vexlo-upload-test.PNG\"\r\n"
      "Content-Type: image/png\r\n\r\n" +
      bytes + "\r\n--" + boundary + "--\r\n";
  EXPECT_EQ(sent.body, expected);
  // Content-Length must equal the byte length of the assembled multipart body.
  EXPECT_EQ(sent.value("Content-Length"), std::to_string(expected.size()));
}

// `check` runs extra assertions on the record for each case.
struct BodyCase {
  const char* name;
  std::string path;
  std::string encoding;
  std::function<void(const core::Json&)> check;
};

class BodyEncoding : public ExecuteHttp, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyEncoding, DecidesTextOrBase64) {
  const core::Json record = ok(httpRequest("GET", server.url(GetParam().path)));
  EXPECT_EQ(record["bodyEncoding"], GetParam().encoding);
  // None of these small bodies is truncated.
  EXPECT_FALSE(record["bodyTruncated"].get<bool>());
  GetParam().check(record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyEncoding,
    ::testing::Values(BodyCase{"PngIsBase64", "/bytes/16/png/image~png", "base64",
                               [](const core::Json& r) { EXPECT_EQ(r["body"], "iVBORw0KGgoAAAANSUhEUg=="); }},
                      BodyCase{"PngLabelledTextIsReplaced", "/bytes/16/png/text~plain", "utf8",
                               [](const core::Json& r) {
                                 // The first byte, 0x89, is not UTF-8 and becomes the three-byte
                                 // U+FFFD, while the other 15 bytes are kept. That makes 3 + 15 =
                                 // 18 bytes.
                                 EXPECT_EQ(r["body"], std::string("\xEF\xBF\xBDPNG\r\n\x1a\n\0\0\0\rIHDR", 18));
                               }},
                      BodyCase{"ProblemJsonIsText", "/bytes/3/%C3/application~problem+json; charset=utf-8", "utf8",
                               [](const core::Json& r) { EXPECT_EQ(r["bodyBytes"], 3); }},
                      BodyCase{"UnlabelledUtf8IsText", "/bytes/4/ab/-", "utf8",
                               [](const core::Json& r) { EXPECT_EQ(r["body"], "abab"); }},
                      // Bytes that are not UTF-8 under a type that only the "svg" marker makes textual (in
                      // image/svg+xml the "xml" marker would decide it).
                      BodyCase{"SvgIsText", "/bytes/2/%FF/image~svg", "utf8",
                               [](const core::Json& r) { EXPECT_EQ(r["body"], "\xEF\xBF\xBD\xEF\xBF\xBD"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexlo::test
