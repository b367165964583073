// Scripting targets and the raw HTTP message: Ruby, R, PowerShell and "http".
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

// Each row holds a name, a target, the request as stored JSON, the stored settings and the exact
// expected text. In the http rows, Content-Length is the body's byte count: 14 for {"name":"Ada"},
// 12 for the three-line JSON body and 13 for "a+b=x+y&c=%26". The last shows urlencoded rows
// turning spaces into "+" and "&" into "%26". Query parameters join the request path, and a
// non-default port such as 3000 stays on the Host line.
const SnippetCase kCases[] = {
    {"ruby-nethttp", "ruby-nethttp", kJsonPost, "{}",
     R"(require "uri"
require "net/http"

url = URI("https://api.example.com/users")
http = Net::HTTP.new(url.host, url.port)
http.use_ssl = url.scheme == "https"
request = Net::HTTP::Post.new(url)
request["Content-Type"] = "application/json"
request.body = "{\"name\":\"Ada\"}"
response = http.request(request)
puts response.read_body)"},
    {"r-httr keeps real header names", "r-httr", kJsonPost, "{}",
     R"(library(httr)
response <- VERB("POST", url = "https://api.example.com/users", add_headers("Content-Type" = "application/json"), body = "{\"name\":\"Ada\"}")
cat(content(response, "text")))"},
    {"r-httr GET", "r-httr", kPlainGet, "{}",
     R"(library(httr)
response <- VERB("GET", url = "https://api.example.com/users")
cat(content(response, "text")))"},
    {"r-rcurl sends headers", "r-rcurl", kJsonPost, "{}",
     R"(library(RCurl)
response <- getURL("https://api.example.com/users", customrequest = "POST", httpheader = c("Content-Type" = "application/json"), postfields = "{\"name\":\"Ada\"}")
cat(response))"},
    {"powershell quotes a JSON body in single quotes", "powershell-restmethod", kJsonPost, "{}",
     R"($headers = @{
  "Content-Type" = "application/json"
}
$response = Invoke-RestMethod -Uri "https://api.example.com/users" -Method "POST" -Headers $headers -Body '{"name":"Ada"}'
$response)"},
    {"http message with a length", "http", kJsonPost, "{}",
     "POST /users HTTP/1.1\nHost: api.example.com\nContent-Type: application/json\nContent-Length: 14\n\n"
     "{\"name\":\"Ada\"}"},
    {"http body lines are content, not layout", "http",
     R"({"method":"PUT","url":"http://localhost:3000/a/b","queryParams":[{"key":"x","value":"1","enabled":true}],
        "body":{"mode":"raw","rawLanguage":"json","raw":"{\n  \"a\": 1\n}"}})",
     R"({"indentCount":4})", "PUT /a/b?x=1 HTTP/1.1\nHost: localhost:3000\nContent-Length: 12\n\n{\n  \"a\": 1\n}"},
    {"http with a placeholder host", "http", R"({"method":"GET","url":"{{baseUrl}}/users"})", "{}",
     "GET /users HTTP/1.1\nHost: {{baseUrl}}"},
    {"http message of urlencoded rows", "http",
     R"({"method":"POST","url":"https://api.example.com/form","body":{"mode":"urlencoded","urlencoded":[
        {"key":"a b","value":"x y","enabled":true},{"key":"c","value":"&","enabled":true}]}})",
     "{}",
     "POST /form HTTP/1.1\nHost: api.example.com\nContent-Type: application/x-www-form-urlencoded\n"
     "Content-Length: 13\n\na+b=x+y&c=%26"},
};

// expectRendered traces each row by its name, so a failure names its case. EXPECT_EQ does not stop
// the test, so every remaining row is still checked after a mismatch.
TEST(ScriptingTargets, RenderTheirTable) {
  for (const SnippetCase& c : kCases) expectRendered(c);
}

}  // namespace
}  // namespace vexlo::test
