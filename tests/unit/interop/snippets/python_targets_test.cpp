// Python targets: Requests and http.client.
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

constexpr const char* kRequestsJson = R"(import requests

response = requests.post(
    "https://api.example.com/users",
    headers={
        "Content-Type": "application/json"
    },
    data="{\"name\":\"Ada\"}"
)
print(response.text))";
constexpr const char* kRequestsTabs =
    "import requests\n\nresponse = requests.get(\n\t\t\"https://api.example.com/users\",\n\t\ttimeout=1.5,\n"
    "\t\tallow_redirects=False\n)\nprint(response.text)";
constexpr const char* kRequestsForm = R"(import requests

response = requests.post(
    "https://api.example.com/form",
    files={
        "name": (None, "Ada"),
        "doc": open("/tmp/a.txt", "rb")
    }
)
print(response.text))";
constexpr const char* kRequestsUnicode = R"(import requests

response = requests.put(
    "https://x.test/",
    data="café \"ok\"".encode(),
    timeout=0.4
)
print(response.text))";
constexpr const char* kHttpClientForm = R"(import http.client

conn = http.client.HTTPConnection("localhost", 8080)
headers = {
  "X-Id": "7",
  "Content-Type": "application/x-www-form-urlencoded",
}
payload = "a+b=x+y&c=%26"
conn.request("POST", "/form?q=1", payload, headers)
res = conn.getresponse()
print(res.read().decode()))";
constexpr const char* kHttpClientPlaceholder = R"(import http.client

conn = http.client.HTTPSConnection("{{host}}")
headers = {

}
payload = ""
conn.request("GET", "/v1/users", payload, headers)
res = conn.getresponse()
print(res.read().decode()))";

constexpr const char* kFormWithType = R"({"method":"POST","url":"https://api.example.com/form",
  "headers":[{"key":"Content-Type","value":"multipart/form-data","enabled":true},{"key":"X-A","value":"1","enabled":true}],
  "body":{"mode":"form-data","formData":[
    {"key":"name","value":"Ada","type":"text","enabled":true},
    {"key":"doc","value":"/tmp/a.txt","type":"file","filePath":"/tmp/a.txt","enabled":true}]}})";
constexpr const char* kHttpClientMultipart = R"(import http.client

conn = http.client.HTTPSConnection("api.example.com")
headers = {
  "X-A": "1",
  "Content-Type": "multipart/form-data; boundary=----VexloFormBoundary7MA4YWxkTrZu0gW",
}
payload = b"".join([
  "------VexloFormBoundary7MA4YWxkTrZu0gW\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nAda\r\n".encode(),
  "------VexloFormBoundary7MA4YWxkTrZu0gW\r\nContent-Disposition: form-data; name=\"doc\"; filename=\"a.txt\"\r\n\r\n".encode(),
  open("/tmp/a.txt", "rb").read(),
  "\r\n".encode(),
  "------VexloFormBoundary7MA4YWxkTrZu0gW--\r\n".encode(),
])
conn.request("POST", "/form", payload, headers)
res = conn.getresponse()
print(res.read().decode()))";
constexpr const char* kRequestsFormWithType = R"(import requests

response = requests.post(
    "https://api.example.com/form",
    headers={
        "X-A": "1"
    },
    files={
        "name": (None, "Ada"),
        "doc": open("/tmp/a.txt", "rb")
    }
)
print(response.text))";

const SnippetCase kCases[] = {
    {"requests JSON", "python-requests", kJsonPost, "{}", kRequestsJson},
    {"requests re-cut to tabs, timeout in seconds, no redirects", "python-requests", kPlainGet,
     R"({"indentCount":1,"indentType":"Tab","requestTimeout":1500,"followRedirect":false})", kRequestsTabs},
    {"requests sends text fields as fields and files by content", "python-requests",
     R"({"method":"POST","url":"https://api.example.com/form","body":{"mode":"form-data","formData":[
        {"key":"name","value":"Ada","type":"text","enabled":true},
        {"key":"doc","value":"/tmp/a.txt","type":"file","filePath":"/tmp/a.txt","enabled":true}]}})",
     "{}", kRequestsForm},
    // A str body goes out as Latin-1 (or fails above U+00FF); ".encode()" makes it UTF-8.
    {"requests encodes text that is not ASCII", "python-requests",
     R"({"method":"PUT","url":"https://x.test/","body":{"mode":"raw","rawLanguage":"text","raw":"café \"ok\""}})",
     R"({"requestTimeout":400})", kRequestsUnicode},
    {"http.client keeps scheme and port, and sends urlencoded rows", "python-httpclient",
     R"({"method":"POST","url":"http://localhost:8080/form","queryParams":[{"key":"q","value":"1","enabled":true}],
        "headers":[{"key":"X-Id","value":"7","enabled":true}],
        "body":{"mode":"urlencoded","urlencoded":[{"key":"a b","value":"x y","enabled":true},
                                                 {"key":"c","value":"&","enabled":true}]}})",
     "{}", kHttpClientForm},
    {"http.client with a placeholder host and no headers", "python-httpclient",
     R"({"method":"GET","url":"{{host}}/v1/users"})", "{}", kHttpClientPlaceholder},
    {"http.client builds the multipart body; Requests writes its own Content-Type", "python-httpclient", kFormWithType,
     "{}", kHttpClientMultipart},
    {"Requests drops a Content-Type without the boundary it writes", "python-requests", kFormWithType, "{}",
     kRequestsFormWithType},
};

TEST(PythonTargets, RenderTheirTable) {
  for (const SnippetCase& c : kCases) expectRendered(c);
}

}  // namespace
}  // namespace vexlo::test
