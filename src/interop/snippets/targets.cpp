// The 35 snippet targets and the one entry point that renders a draft for any of them.
#include "interop/snippets/targets.h"

#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets {
namespace {

// Pairs a target's id and labels with the function that writes its code.
struct Entry {
  TargetInfo info;
  // Receives the request, the settings and the indent unit, and returns a Block that joinLines
  // later turns into text.
  Block (*generate)(const Context&);
  // Written in two-space steps and re-cut to the chosen unit afterwards; the others indent with
  // the unit themselves.
  bool reindent = true;
};

const std::vector<Entry>& entries() {
  // Built once on first use; its order is the order targets() returns. Five entries (dart-dio,
  // dart-http, javascript-jquery, nodejs-native, python-httpclient) indent with the unit
  // themselves and skip reindenting.
  static const std::vector<Entry> table = {
      {{"csharp-httpclient", "C#", "HttpClient"}, gen::csharpHttpClient},
      {{"csharp-restsharp", "C#", "RestSharp"}, gen::csharpRestSharp},
      {{"curl", "cURL", "cURL"}, gen::curl},
      {{"dart-dio", "Dart", "Dio"}, gen::dartDio, false},
      {{"dart-http", "Dart", "HTTP"}, gen::dartHttp, false},
      {{"go-http", "Go", "http"}, gen::goHttp},
      {{"http", "HTTP", "HTTP"}, gen::httpMessage},
      {{"java-okhttp", "Java", "OkHttp"}, gen::javaOkHttp},
      {{"java-unirest", "Java", "Unirest"}, gen::javaUnirest},
      {{"javascript-fetch", "JavaScript", "Fetch"}, gen::javascriptFetch},
      {{"javascript-jquery", "JavaScript", "jQuery"}, gen::javascriptJquery, false},
      {{"javascript-xhr", "JavaScript", "XHR"}, gen::javascriptXhr},
      {{"kotlin-okhttp", "Kotlin", "OkHttp"}, gen::kotlinOkHttp},
      {{"c-libcurl", "C", "LibCurl"}, gen::cLibcurl},
      {{"nodejs-axios", "NodeJS", "Axios"}, gen::nodejsAxios},
      {{"nodejs-native", "NodeJS", "Native"}, gen::nodejsNative, false},
      {{"nodejs-request", "NodeJS", "Request"}, gen::nodejsRequest},
      {{"nodejs-unirest", "NodeJS", "Unirest"}, gen::nodejsUnirest},
      {{"objc-nsurlsession", "Objective-C", "NSURLSession"}, gen::objcNsUrlSession},
      {{"ocaml-cohttp", "OCaml", "Cohttp"}, gen::ocamlCohttp},
      {{"php-curl", "PHP", "cURL"}, gen::phpCurl},
      {{"php-guzzle", "PHP", "Guzzle"}, gen::phpGuzzle},
      {{"php-httprequest2", "PHP", "Http_Request2"}, gen::phpHttpRequest2},
      {{"php-peclhttp", "PHP", "pecl_http"}, gen::phpPeclHttp},
      {{"postman-cli", "Postman CLI", "Postman CLI"}, gen::postmanCli},
      {{"powershell-restmethod", "PowerShell", "RestMethod"}, gen::powershellRestMethod},
      {{"python-httpclient", "Python", "http.client"}, gen::pythonHttpClient, false},
      {{"python-requests", "Python", "Requests"}, gen::pythonRequests},
      {{"r-httr", "R", "httr"}, gen::rHttr},
      {{"r-rcurl", "R", "RCurl"}, gen::rRcurl},
      {{"ruby-nethttp", "Ruby", "NET::Http"}, gen::rubyNetHttp},
      {{"rust-reqwest", "Rust", "reqwest"}, gen::rustReqwest},
      {{"shell-httpie", "Shell", "Httpie"}, gen::shellHttpie},
      {{"shell-wget", "Shell", "wget"}, gen::shellWget},
      {{"swift-urlsession", "Swift", "URLSession"}, gen::swiftUrlSession},
  };
  return table;
}

const Entry* findEntry(std::string_view id) {
  // Linear search over the table; the pointer refers to the static table and so stays valid for
  // the rest of the program.
  for (const Entry& entry : entries())
    if (entry.info.id == id) return &entry;
  return nullptr;
}

}  // namespace

const std::vector<TargetInfo>& targets() {
  // Copies the table's infos once, in table order, so callers get a list without the generators.
  static const std::vector<TargetInfo> list = [] {
    std::vector<TargetInfo> out;
    for (const Entry& entry : entries()) out.push_back(entry.info);
    return out;
  }();
  return list;
}

const TargetInfo* findTarget(std::string_view id) {
  // Shares findEntry's lookup, so an id is known here exactly when generateSnippet can render it.
  const Entry* entry = findEntry(id);
  return entry ? &entry->info : nullptr;
}

std::optional<std::string> generateSnippet(std::string_view id, const SnippetRequest& request,
                                           const SnippetSettings& settings) {
  const Entry* entry = findEntry(id);
  // An unknown id returns before any trimming or rendering.
  if (!entry) return std::nullopt;
  // Trimming happens here on a copy, so generators never trim themselves and the caller's request
  // is left untouched.
  const SnippetRequest rendered = settings.trimRequestBody ? trimmed(request) : request;
  // The unit is worked out once, and the generator and the reindent step both receive the same
  // one.
  const std::string unit = indentUnit(id, settings);
  Block block = entry->generate(Context{rendered, settings, unit});
  // Only entries marked for reindenting are re-cut from two-space steps to the chosen unit.
  if (entry->reindent) block = reindented(std::move(block), settings, unit);
  return joinLines(block);
}

}  // namespace vexlo::interop::snippets
