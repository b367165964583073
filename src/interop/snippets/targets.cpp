// The 35 snippet targets and the one entry point that renders a draft for any of them.
#include "interop/snippets/targets.h"

#include "interop/snippets/internal/generators.h"

namespace vexlo::interop::snippets {
namespace {

struct Entry {
  TargetInfo info;
  Block (*generate)(const Context&);
  // Written in two-space steps and re-cut to the chosen unit afterwards; the others indent with
  // the unit themselves.
  bool reindent = true;
};

const std::vector<Entry>& entries() {
  static const std::vector<Entry> table = {
      {{"curl", "cURL", "cURL"}, gen::curl},
      {{"dart-dio", "Dart", "Dio"}, gen::dartDio, false},
      {{"dart-http", "Dart", "HTTP"}, gen::dartHttp, false},
      {{"javascript-fetch", "JavaScript", "Fetch"}, gen::javascriptFetch},
      {{"javascript-jquery", "JavaScript", "jQuery"}, gen::javascriptJquery, false},
      {{"javascript-xhr", "JavaScript", "XHR"}, gen::javascriptXhr},
      {{"nodejs-axios", "NodeJS", "Axios"}, gen::nodejsAxios},
      {{"nodejs-native", "NodeJS", "Native"}, gen::nodejsNative, false},
      {{"nodejs-request", "NodeJS", "Request"}, gen::nodejsRequest},
      {{"nodejs-unirest", "NodeJS", "Unirest"}, gen::nodejsUnirest},
      {{"postman-cli", "Postman CLI", "Postman CLI"}, gen::postmanCli},
      {{"python-httpclient", "Python", "http.client"}, gen::pythonHttpClient, false},
      {{"python-requests", "Python", "Requests"}, gen::pythonRequests},
      {{"shell-httpie", "Shell", "Httpie"}, gen::shellHttpie},
      {{"shell-wget", "Shell", "wget"}, gen::shellWget},
  };
  return table;
}

const Entry* findEntry(std::string_view id) {
  for (const Entry& entry : entries())
    if (entry.info.id == id) return &entry;
  return nullptr;
}

}  // namespace

const std::vector<TargetInfo>& targets() {
  static const std::vector<TargetInfo> list = [] {
    std::vector<TargetInfo> out;
    for (const Entry& entry : entries()) out.push_back(entry.info);
    return out;
  }();
  return list;
}

const TargetInfo* findTarget(std::string_view id) {
  const Entry* entry = findEntry(id);
  return entry ? &entry->info : nullptr;
}

std::optional<std::string> generateSnippet(std::string_view id, const SnippetRequest& request,
                                           const SnippetSettings& settings) {
  const Entry* entry = findEntry(id);
  if (!entry) return std::nullopt;
  const SnippetRequest rendered = settings.trimRequestBody ? trimmed(request) : request;
  const std::string unit = indentUnit(id, settings);
  Block block = entry->generate(Context{rendered, settings, unit});
  if (entry->reindent) block = reindented(std::move(block), settings, unit);
  return joinLines(block);
}

}  // namespace vexlo::interop::snippets
