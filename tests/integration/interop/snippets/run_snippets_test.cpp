// Snippets are real programs: the snippet of each runnable target is run by its own tool (curl,
// wget, HTTPie, Python, Node.js, a C compiler with libcurl, Go, PHP, or a socket for the raw
// message) against a loopback echo server, which must receive the method, path, query, headers and
// body the request describes. A run whose tool is not installed is skipped, saying which.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/records/record_json.h"
#include "core/url/percent_encoding.h"
#include "integration/interop/snippets/echo_server.h"
#include "interop/snippets/snippet_model.h"
#include "interop/snippets/targets.h"

namespace vexlo::test {
namespace {

// The kinds of body a case sends. Get is the one case with no body and the GET method.
enum class Body { Get, Plain, Json, Urlencoded, Form };

// Used in test names and printed cases. Form shows as "FormWithFile".
const char* bodyName(Body body) {
  switch (body) {
    case Body::Get: return "Get";
    case Body::Plain: return "Plain";
    case Body::Json: return "Json";
    case Body::Urlencoded: return "Urlencoded";
    case Body::Form: return "FormWithFile";
  }
  return "";
}

// Characters that end or change a literal in one language or another, and an indented second line.
constexpr const char* kPlainText = "h\u00e9llo $name's \\path #{x}\n  w\u00f6rld \u2713";
constexpr const char* kJsonText = R"({"name":"Ada","tags":["x","y"],"n":1})";
constexpr const char* kFileContent = "file content\nline 2\n";
// "a b&c" holds a space and an '&', so it arrives as one value only if both are encoded.
const std::vector<std::pair<std::string, std::string>> kQuery = {{"q", "a b&c"}, {"n", "1"}};
// The rows hold '&', '=', a space and a non-ASCII mark, all of which must survive form encoding.
const std::vector<std::pair<std::string, std::string>> kFormRows = {
    {"name", "Ada Lovelace"}, {"note", "a&b=c d"}, {"mark", "\u2713"}};

// started is false when the program could not be launched. exitCode stays -1 for a crash or a
// kill.
struct ProcessRun {
  bool started = false;
  int exitCode = -1;
  std::string output;  // stdout and stderr, for failure messages
};

// The program gets 10 s to start. A run past the timeout is killed and waited on, which ends as a
// crash exit and so gives exitCode -1. Output is read only after the process has finished.
ProcessRun runProcess(const QString& program, const QStringList& arguments, const QString& directory,
                      int timeoutMs = 60000) {
  QProcess process;
  process.setWorkingDirectory(directory);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  ProcessRun run;
  if (!process.waitForStarted(10000)) return run;
  run.started = true;
  process.closeWriteChannel();  // tools that read standard input see its end at once
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = process.readAll().toStdString();
  return run;
}

// A probe: false when the program is not on PATH or does not exit with 0 within 30 s.
bool succeeds(const QString& program, const QStringList& arguments) {
  if (QStandardPaths::findExecutable(program).isEmpty()) return false;
  const ProcessRun run = runProcess(program, arguments, QDir::tempPath(), 30000);
  return run.started && run.exitCode == 0;
}

// Why a target's tool cannot run here, or nothing when it can.
std::optional<std::string> missingTool(const std::string& target) {
  // Many cases share a target, so each target is probed once per test binary. A "can run" answer
  // of nullopt is cached too.
  static std::map<std::string, std::optional<std::string>> cache;
  if (auto found = cache.find(target); found != cache.end()) return found->second;
  const auto needs = [](const char* program) -> std::optional<std::string> {
    if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
      return std::string(program) + " is not installed";
    return std::nullopt;
  };
  std::optional<std::string> why;
  // A target with no entry, such as "http", leaves why empty and is never skipped, since it needs
  // only a socket.
  if (target == "curl")
    why = needs("curl");
  else if (target == "shell-wget")
    why = needs("wget");
  else if (target == "shell-httpie")
    why = needs("http");
  else if (target == "python-httpclient")
    why = needs("python3");
  else if (target == "python-requests")
    why = succeeds("python3", {"-c", "import requests"})
              ? std::nullopt
              : std::optional<std::string>("python3 with requests is not installed");
  else if (target == "javascript-fetch" || target == "nodejs-native")
    why = succeeds("node", {"-e", "process.exit(parseInt(process.versions.node) >= 18 ? 0 : 1)"})
              ? std::nullopt
              : std::optional<std::string>("Node.js 18 or later is not installed");
  else if (target == "c-libcurl")
    why = !QStandardPaths::findExecutable("cc").isEmpty() && succeeds("pkg-config", {"--exists", "libcurl"})
              ? std::nullopt
              : std::optional<std::string>("a C compiler with libcurl's headers is not installed");
  else if (target == "go-http")
    why = needs("go");
  else if (target == "php-curl")
    why = succeeds("php", {"-r", "exit(function_exists('curl_init') ? 0 : 1);"})
              ? std::nullopt
              : std::optional<std::string>("php with the curl extension is not installed");
  cache[target] = why;
  return why;
}

// Returns the path even when the file could not be opened. The run that uses it then fails on the
// missing file.
std::string writeFile(const QString& path, const std::string& content) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content.data(), static_cast<qint64>(content.size()));
  return path.toStdString();
}

// Sends the raw message of the "http" target: its head with CRLF line ends, its body as written.
ProcessRun sendRawMessage(const std::string& snippet, int port) {
  // The snippet's head runs to the first blank line. Its LF line ends become CRLF and the blank
  // line becomes CRLF CRLF. The body is sent as written, so a Content-Length counted from it stays
  // right. For example, "POST /x HTTP/1.1\nHost: h\n\nab" is sent as "POST /x HTTP/1.1\r\nHost:
  // h\r\n\r\nab". With no blank line the whole snippet is the head.
  const std::size_t split = snippet.find("\n\n");
  std::string head = snippet.substr(0, split);
  std::string wire;
  for (const char c : head) wire += c == '\n' ? std::string("\r\n") : std::string(1, c);
  wire += "\r\n\r\n";
  if (split != std::string::npos) wire += snippet.substr(split + 2);
  ProcessRun run;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // If the connection fails, started stays false. Otherwise the answer is read until the server
  // closes, and the run counts as exit 0 only when the status line is 200.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    run.started = true;
    ::send(fd, wire.data(), wire.size(), MSG_NOSIGNAL);
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) run.output.append(buffer, static_cast<std::size_t>(n));
    run.exitCode = run.output.starts_with("HTTP/1.1 200") ? 0 : 1;
  }
  ::close(fd);
  return run;
}

// Runs a target's snippet the way its user would.
ProcessRun runSnippet(const std::string& target, const std::string& snippet, const QDir& dir, int port) {
  // The shell snippets run through /bin/sh -c, so their quoting and backslash continuations are
  // read as a terminal would read them.
  if (target == "curl" || target == "shell-wget" || target == "shell-httpie")
    return runProcess("/bin/sh", {"-c", QString::fromStdString(snippet)}, dir.path());
  if (target == "python-requests" || target == "python-httpclient")
    return runProcess("python3", {QString::fromStdString(writeFile(dir.filePath("snippet.py"), snippet))}, dir.path());
  if (target == "javascript-fetch")  // top-level await: an ES module
    return runProcess("node", {QString::fromStdString(writeFile(dir.filePath("snippet.mjs"), snippet))}, dir.path());
  if (target == "nodejs-native")
    return runProcess("node", {QString::fromStdString(writeFile(dir.filePath("snippet.js"), snippet))}, dir.path());
  // go run compiles first, so it gets 240 s.
  if (target == "go-http")
    return runProcess("go", {"run", QString::fromStdString(writeFile(dir.filePath("main.go"), snippet))}, dir.path(),
                      240000);
  if (target == "php-curl")
    return runProcess("php", {QString::fromStdString(writeFile(dir.filePath("snippet.php"), snippet))}, dir.path());
  if (target == "c-libcurl") {
    // The snippet is the body of a program: the include and main() are the caller's.
    const std::string program = "#include <curl/curl.h>\nint main(void) {\n" + snippet + "\n  return 0;\n}\n";
    const QString source = QString::fromStdString(writeFile(dir.filePath("snippet.c"), program));
    // Links against libcurl. A failed compile is returned as the run, with its output marked.
    ProcessRun compile = runProcess("cc", {source, "-o", dir.filePath("snippet"), "-lcurl"}, dir.path());
    if (compile.exitCode != 0) {
      compile.output = "compiling failed:\n" + compile.output;
      return compile;
    }
    return runProcess(dir.filePath("snippet"), {}, dir.path());
  }
  if (target == "http") return sendRawMessage(snippet, port);
  // Any other target returns a run that never started, which fails the ASSERT on started.
  return {};
}

// Every row is enabled.
core::Json rowsJson(const std::vector<std::pair<std::string, std::string>>& pairs) {
  core::Json rows = core::Json::array();
  for (const auto& [key, value] : pairs) rows.push_back({{"key", key}, {"value", value}, {"enabled", true}});
  return rows;
}

// Every case sends the query rows, the enabled X-Trace header, and X-Off, which is disabled and
// must not arrive. Auth is inherit, so only the collection's token can appear. The urlencoded case
// names no Content-Type, leaving the generated code to supply one.
core::Json requestJson(Body body, const std::string& url, const std::string& filePath) {
  core::Json request = {{"method", body == Body::Get ? "GET" : "POST"},
                        {"url", url},
                        {"queryParams", rowsJson(kQuery)},
                        {"headers", rowsJson({{"X-Trace", "abc 123"}})},
                        {"auth", {{"type", "inherit"}}}};
  // A disabled header that must not reach the server.
  request["headers"].push_back({{"key", "X-Off"}, {"value", "not sent"}, {"enabled", false}});
  switch (body) {
    case Body::Get: break;
    case Body::Plain:
      request["headers"].push_back(
          {{"key", "Content-Type"}, {"value", "text/plain; charset=utf-8"}, {"enabled", true}});
      request["body"] = {{"mode", "raw"}, {"rawLanguage", "text"}, {"raw", kPlainText}};
      break;
    case Body::Json:
      request["headers"].push_back({{"key", "Content-Type"}, {"value", "application/json"}, {"enabled", true}});
      request["body"] = {{"mode", "raw"}, {"rawLanguage", "json"}, {"raw", kJsonText}};
      break;
    case Body::Urlencoded: request["body"] = {{"mode", "urlencoded"}, {"urlencoded", rowsJson(kFormRows)}}; break;
    case Body::Form:
      // Users often name the type without its boundary; the boundary must still reach the server.
      request["headers"].push_back({{"key", "Content-Type"}, {"value", "multipart/form-data"}, {"enabled", true}});
      // The file row's fileName "notes.txt" is what the server must see as the filename.
      request["body"] = {{"mode", "form-data"},
                         {"formData",
                          {{{"key", "name"}, {"value", "Ada Lovelace"}, {"type", "text"}, {"enabled", true}},
                           {{"key", "doc"},
                            {"value", filePath},
                            {"type", "file"},
                            {"filePath", filePath},
                            {"fileName", "notes.txt"},
                            {"enabled", true}}}}};
      break;
  }
  return request;
}

// Decodes a query or form body into ordered pairs. Comparing with kQuery therefore checks order
// and repeats as well as values.
std::vector<std::pair<std::string, std::string>> formPairs(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, value] : core::url::parseFormUrlencoded(text)) out.emplace_back(key, value);
  return out;
}

// fileName is empty for a text field. The defaulted == lets EXPECT_EQ compare whole lists.
struct Part {
  std::string name;
  std::optional<std::string> fileName;
  std::string content;
  bool operator==(const Part&) const = default;
};

// Lets gtest print parts readably when the lists differ.
void PrintTo(const Part& part, std::ostream* os) {
  *os << part.name << (part.fileName ? " (" + *part.fileName + ")" : "") << ": " << part.content;
}

// Finds "name=" anywhere in the value. A quoted value runs to the next quote, otherwise to ';' or
// the end. For example, "multipart/form-data; boundary=xyz" with "boundary" gives "xyz".
std::string parameter(const std::string& headerValue, const std::string& name) {
  const std::size_t at = headerValue.find(name + "=");
  if (at == std::string::npos) return {};
  std::string value = headerValue.substr(at + name.size() + 1);
  if (!value.empty() && value.front() == '"') return value.substr(1, value.find('"', 1) - 1);
  return value.substr(0, value.find(';'));
}

// The delimiter is "--" plus the boundary read from the received Content-Type, so it must be the
// one actually sent. A delimiter followed by "--" closes the body.
std::vector<Part> multipartParts(const EchoedRequest& request) {
  const std::string delimiter = "--" + parameter(request.header("Content-Type"), "boundary");
  std::vector<Part> parts;
  std::size_t at = request.body.find(delimiter);
  while (at != std::string::npos) {
    const std::size_t start = at + delimiter.size();
    if (request.body.compare(start, 2, "--") == 0) break;
    // Each part ends just before the CRLF that precedes the next delimiter.
    const std::size_t next = request.body.find("\r\n" + delimiter, start);
    if (next == std::string::npos) break;
    // start + 2 skips the CRLF after the delimiter.
    const std::string part = request.body.substr(start + 2, next - start - 2);
    const std::size_t headEnd = part.find("\r\n\r\n");
    const std::string head = part.substr(0, headEnd);
    // Searching " name=" with its space keeps it from matching inside "filename=".
    Part parsed{parameter(head, " name"), std::nullopt, part.substr(headEnd + 4)};
    if (head.find("filename=") != std::string::npos) parsed.fileName = parameter(head, "filename");
    parts.push_back(parsed);
    // next + 2 steps over that CRLF onto the next delimiter.
    at = next + 2;
  }
  return parts;
}

// label keeps test names apart when a target and body repeat with other settings.
struct RunCase {
  std::string target;
  Body body;
  std::string settings = "{}";  // as stored
  std::string label;            // names a case with other settings
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.target << " " << bodyName(c.body) << " " << c.settings; }

class SnippetRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(SnippetRun, ServerReceivesTheRequest) {
  const RunCase& c = GetParam();
  // The skip message names the tool that is missing.
  if (const auto why = missingTool(c.target)) GTEST_SKIP() << c.target << ": " << *why;

  EchoServer server;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = writeFile(dir.filePath("notes.txt"), kFileContent);
  // The URL has no query; the query comes only from the rows.
  const core::records::Request request =
      core::records::requestFromJson(requestJson(c.body, server.url("/echo/items"), file));
  // Sent as "Bearer tok-1" because the request inherits it.
  core::records::RequestAuth collectionAuth = core::records::authOfType("bearer");
  collectionAuth.bearerToken = "tok-1";
  // follow-redirects is a package from npm, not part of Node; the built-in module is used here.
  core::Json stored = core::Json::parse(c.settings);
  if (c.target == "nodejs-native") stored["followRedirect"] = false;
  const auto settings = interop::snippets::normalizeSettings(stored);
  const std::string snippet = *interop::snippets::generateSnippet(
      c.target, interop::snippets::buildSnippetRequest(request, collectionAuth), settings);

  const ProcessRun run = runSnippet(c.target, snippet, QDir(dir.path()), server.port());
  ASSERT_TRUE(run.started) << snippet;
  ASSERT_EQ(run.exitCode, 0) << run.output << "\n--- snippet:\n" << snippet;
  const std::vector<EchoedRequest> received = server.requests();
  // Exactly one complete request. A second request, or a body cut short and so not recorded, fails
  // here.
  ASSERT_EQ(received.size(), 1u) << run.output << "\n--- snippet:\n" << snippet;
  const EchoedRequest& got = received.front();
  SCOPED_TRACE("snippet:\n" + snippet);

  EXPECT_EQ(got.method, c.body == Body::Get ? "GET" : "POST");
  // Split at the first '?'. A target with no query compares as an empty list, which differs from
  // kQuery.
  const std::size_t question = got.target.find('?');
  EXPECT_EQ(got.target.substr(0, question), "/echo/items");
  EXPECT_EQ(formPairs(question == std::string::npos ? "" : got.target.substr(question + 1)), kQuery);
  EXPECT_EQ(got.header("X-Trace"), "abc 123");
  EXPECT_EQ(got.header("Authorization"), "Bearer tok-1");
  EXPECT_FALSE(got.hasHeader("X-Off"));

  switch (c.body) {
    case Body::Get: EXPECT_EQ(got.body, ""); break;
    case Body::Plain:
      // The Content-Type must arrive exactly as the user typed it.
      EXPECT_EQ(got.header("Content-Type"), "text/plain; charset=utf-8");
      EXPECT_EQ(got.body, kPlainText);
      break;
    case Body::Json:
      EXPECT_EQ(got.header("Content-Type"), "application/json");
      EXPECT_EQ(got.body, kJsonText);
      break;
    case Body::Urlencoded:
      // Only the prefix is checked, so a charset parameter may follow.
      EXPECT_TRUE(got.header("Content-Type").starts_with("application/x-www-form-urlencoded"))
          << got.header("Content-Type");
      EXPECT_EQ(formPairs(got.body), kFormRows);
      break;
    case Body::Form: {
      EXPECT_TRUE(got.header("Content-Type").starts_with("multipart/form-data")) << got.header("Content-Type");
      // Two parts in order. The file part carries the name "notes.txt" rather than the name on
      // disk, and the file's bytes as its content.
      const std::vector<Part> expected = {{"name", std::nullopt, "Ada Lovelace"}, {"doc", "notes.txt", kFileContent}};
      EXPECT_EQ(multipartParts(got), expected) << got.body;
      break;
    }
  }
}

// The bodies each target renders: wget has no multipart form, the raw message cannot carry a
// file's content, and go-http renders the raw body only.
std::vector<RunCase> runCases() {
  const std::vector<Body> all = {Body::Get, Body::Plain, Body::Json, Body::Urlencoded, Body::Form};
  const std::vector<Body> noForm = {Body::Get, Body::Plain, Body::Json, Body::Urlencoded};
  const std::vector<Body> rawOnly = {Body::Get, Body::Plain, Body::Json};
  const std::vector<std::pair<std::string, std::vector<Body>>> targets = {
      {"curl", all},
      {"shell-wget", noForm},
      {"shell-httpie", all},
      {"python-requests", all},
      {"python-httpclient", all},
      {"javascript-fetch", all},
      {"nodejs-native", all},
      {"c-libcurl", all},
      {"go-http", rawOnly},
      {"php-curl", all},
      {"http", noForm},
  };
  std::vector<RunCase> cases;
  // Every target with each body it renders, at default settings and with no label.
  for (const auto& [target, bodies] : targets)
    for (const Body body : bodies) cases.push_back({target, body, "{}", ""});
  // Other units re-cut the layout; the literals, among them a body whose second line is indented,
  // must reach the server unchanged.
  const std::vector<RunCase> units = {
      {"curl", Body::Plain, R"({"indentCount":4})", "Indent4"},
      {"shell-wget", Body::Plain, R"({"indentCount":4})", "Indent4"},
      {"shell-httpie", Body::Plain, R"({"indentCount":1,"indentType":"Tab"})", "Tab"},
      {"javascript-fetch", Body::Form, R"({"indentCount":4})", "Indent4"},
      {"nodejs-native", Body::Form, R"({"indentCount":1,"indentType":"Tab"})", "Tab"},
      {"python-requests", Body::Json, R"({"indentCount":0})", "Indent0"},
      {"python-httpclient", Body::Plain, R"({"indentCount":3,"trimRequestBody":false})", "Indent3"},
      {"c-libcurl", Body::Plain, R"({"indentCount":8})", "Indent8"},
      {"http", Body::Plain, R"({"indentCount":4})", "Indent4"},
  };
  // The settings cases follow the defaults.
  cases.insert(cases.end(), units.begin(), units.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Targets, SnippetRun, ::testing::ValuesIn(runCases()),
                         [](const ::testing::TestParamInfo<RunCase>& info) {
                           // gtest names allow only letters, digits and '_', so '-' is replaced.
                           // For example, "shell-wget", Plain and "Indent4" give
                           // "shell_wget_PlainIndent4". The labels keep these names distinct from
                           // the default cases.
                           std::string name = info.param.target + "_" + bodyName(info.param.body) + info.param.label;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace vexlo::test
