// Browser JavaScript targets: fetch, XMLHttpRequest and jQuery.
#include "snippet_cases.h"

namespace vexlo::test {
namespace {

constexpr const char* kForm = R"({"method":"POST","url":"https://api.example.com/form",
  "body":{"mode":"form-data","formData":[
    {"key":"name","value":"Ada","type":"text","enabled":true},
    {"key":"doc","value":"/tmp/a.txt","type":"file","filePath":"/tmp/a.txt","fileName":"a.txt","enabled":true}]}})";
constexpr const char* kTextForm = R"({"method":"POST","url":"https://api.example.com/form",
  "body":{"mode":"form-data","formData":[{"key":"name","value":"Ada","type":"text","enabled":true}]}})";
constexpr const char* kTextFormWithType = R"({"method":"POST","url":"https://api.example.com/form",
  "headers":[{"key":"content-type","value":"Multipart/Form-Data","enabled":true},{"key":"X-A","value":"1","enabled":true}],
  "body":{"mode":"form-data","formData":[{"key":"name","value":"Ada","type":"text","enabled":true}]}})";
constexpr const char* kUrlencoded = R"({"method":"POST","url":"https://api.example.com/form",
  "body":{"mode":"urlencoded","urlencoded":[
    {"key":"a b","value":"x y&z","enabled":true},{"key":"c","value":"","enabled":true}]}})";
constexpr const char* kJsonAsText = R"({"method":"POST","url":"https://x.test/",
  "body":{"mode":"raw","rawLanguage":"text","raw":"{\"a\":1}"}})";
constexpr const char* kTail = "\n});\nconst data = await response.text();\nconsole.log(data);";

const std::string kFetchJson4 = std::string(R"(const response = await fetch("https://api.example.com/users", {
    method: "POST",
    headers: {
        "Content-Type": "application/json"
    },
    body: "{\"name\":\"Ada\"}")") +
                                kTail;
const std::string kFetchJson0 = std::string(R"(const response = await fetch("https://api.example.com/users", {
  method: "POST",
  headers: {
    "Content-Type": "application/json"
  },
  body: "{\"name\":\"Ada\"}")") +
                                kTail;
const std::string kFetchGet = std::string(R"(const response = await fetch("https://api.example.com/users", {
  method: "GET",
  redirect: "manual",
  signal: AbortSignal.timeout(1500))") +
                              kTail;
const std::string kFetchUrlencoded = std::string(R"(const response = await fetch("https://api.example.com/form", {
  method: "POST",
  body: new URLSearchParams({
    "a b": "x y&z",
    "c": ""
  }))") + kTail;
const std::string kFetchFile = std::string(R"(import { readFile } from "node:fs/promises";

const response = await fetch("https://api.example.com/form", {
  method: "POST",
  body: await (async () => {
    const data = new FormData();
    data.append("name", "Ada");
    data.append("doc", new Blob([await readFile("/tmp/a.txt")]), "a.txt");
    return data;
  })())") + kTail;
const std::string kFetchTextForm = std::string(R"(const response = await fetch("https://api.example.com/form", {
  method: "POST",
  body: (() => {
    const data = new FormData();
    data.append("name", "Ada");
    return data;
  })())") + kTail;

const std::string kFetchTextFormWithType = std::string(R"(const response = await fetch("https://api.example.com/form", {
  method: "POST",
  headers: {
    "X-A": "1"
  },
  body: (() => {
    const data = new FormData();
    data.append("name", "Ada");
    return data;
  })())") + kTail;

constexpr const char* kXhrJson = R"(const xhr = new XMLHttpRequest();
xhr.open("POST", "https://api.example.com/users");
xhr.setRequestHeader("Content-Type", "application/json");
xhr.onload = () => console.log(xhr.responseText);
xhr.send("{\"name\":\"Ada\"}");)";
constexpr const char* kXhrGet = R"(const xhr = new XMLHttpRequest();
xhr.open("GET", "https://api.example.com/users");
xhr.onload = () => console.log(xhr.responseText);
xhr.send();)";
constexpr const char* kXhrFile = R"(const xhr = new XMLHttpRequest();
xhr.open("POST", "https://api.example.com/form");
xhr.onload = () => console.log(xhr.responseText);
xhr.send((() => {
  const data = new FormData();
  data.append("name", "Ada");
  data.append("doc", fileInput.files[0]); // "/tmp/a.txt"
  return data;
})());)";

constexpr const char* kJqueryTail =
    "\n};\n\n$.ajax(settings).done(function (response) {\n  console.log(response);\n});";
const std::string kJqueryParsed = std::string(R"(var settings = {
  "url": "https://x.test/",
  "method": "POST",
  "timeout": 0,
  "data": JSON.stringify({
    "a": 1
  }),)") + kJqueryTail;
const std::string kJqueryText = std::string(R"(var settings = {
  "url": "https://x.test/",
  "method": "POST",
  "timeout": 0,
  "data": "a=1",)") + kJqueryTail;
// The unit is used directly: four spaces stay four (the re-indentation pass does not run again).
const std::string kJqueryIndent4 = R"(var settings = {
    "url": "https://api.example.com/users",
    "method": "POST",
    "timeout": 250,
    "headers": {
        "Content-Type": "application/json"
    },
    "data": JSON.stringify({
        "name": "Ada"
    }),
};

$.ajax(settings).done(function (response) {
    console.log(response);
});)";
const std::string kJqueryForm = std::string(R"(var settings = {
  "url": "https://api.example.com/form",
  "method": "POST",
  "timeout": 0,
  "data": {
    "name": "Ada",
    "doc": "/tmp/a.txt"
  },)") + kJqueryTail;

const SnippetCase kCases[] = {
    {"fetch at indentCount 4: two-space lines become four", "javascript-fetch", kJsonPost, R"({"indentCount":4})",
     kFetchJson4.c_str()},
    {"fetch at indentCount 0 stays as generated", "javascript-fetch", kJsonPost, R"({"indentCount":0})",
     kFetchJson0.c_str()},
    {"fetch without redirects and with a timeout", "javascript-fetch", kPlainGet,
     R"({"followRedirect":false,"requestTimeout":1500})", kFetchGet.c_str()},
    {"fetch urlencoded rows", "javascript-fetch", kUrlencoded, "{}", kFetchUrlencoded.c_str()},
    {"fetch reads file rows from disk", "javascript-fetch", kForm, "{}", kFetchFile.c_str()},
    {"fetch text-only form stays synchronous", "javascript-fetch", kTextForm, "{}", kFetchTextForm.c_str()},
    {"xhr with a body", "javascript-xhr", kJsonPost, "{}", kXhrJson},
    {"xhr without a body", "javascript-xhr", kPlainGet, "{}", kXhrGet},
    {"xhr takes a file from a file input", "javascript-xhr", kForm, "{}", kXhrFile},
    {"jquery detects JSON by parsing a text body", "javascript-jquery", kJsonAsText, "{}", kJqueryParsed.c_str()},
    {"jquery keeps a text body that is no JSON", "javascript-jquery",
     R"({"method":"POST","url":"https://x.test/","body":{"mode":"raw","rawLanguage":"text","raw":"a=1"}})", "{}",
     kJqueryText.c_str()},
    {"jquery indents with the unit itself", "javascript-jquery", kJsonPost, R"({"indentCount":4,"requestTimeout":250})",
     kJqueryIndent4.c_str()},
    {"jquery form rows as data", "javascript-jquery", kForm, "{}", kJqueryForm.c_str()},
    {"fetch leaves the multipart Content-Type to FormData", "javascript-fetch", kTextFormWithType, "{}",
     kFetchTextFormWithType.c_str()},
};

TEST(JavaScriptTargets, RenderTheirTable) {
  for (const SnippetCase& c : kCases) expectRendered(c);
}

TEST(JavaScriptTargets, JsonThatWouldChangeAsALiteralStaysAString) {
  // 2^53 + 1 would lose its last digit as a JavaScript number, "__proto__" would not be copied.
  for (const char* raw : {R"({\"id\":9007199254740993})", R"({\"__proto__\":{\"a\":1}})", R"({\"a\":)"}) {
    const std::string request =
        std::string(R"({"method":"POST","url":"https://x.test/","body":{"mode":"raw","raw":")") + raw + R"("}})";
    const std::string text = render("javascript-jquery", requestFrom(request));
    EXPECT_EQ(text.find("JSON.stringify"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace vexlo::test
