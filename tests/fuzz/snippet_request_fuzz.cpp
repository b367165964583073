// Fuzz target: a request file as `vexlo-cli snippet` and `copy-curl` read it, rendered for every
// target. Nothing may fail, and the indent unit may only change leading layout, never the number
// of lines (a line break inside a literal that a unit re-cut would change the request).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/records/record_json.h"
#include "interop/snippets/copy_curl.h"
#include "interop/snippets/snippet_model.h"
#include "interop/snippets/targets.h"

namespace snippets = vexlo::interop::snippets;
namespace records = vexlo::core::records;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const vexlo::core::Json json = records::parseJsonText(input);
  if (!json.is_object()) return 0;
  const records::Request request = records::requestFromJson(json);
  std::optional<records::RequestAuth> collectionAuth;
  if (json.contains("collectionAuth")) collectionAuth = records::requestAuthFromJson(json["collectionAuth"], "none");
  const snippets::SnippetRequest model = snippets::buildSnippetRequest(request, collectionAuth);
  (void)snippets::copyAsCurl(request);

  snippets::SnippetSettings two;
  snippets::SnippetSettings four;
  four.indentCount = 4;
  snippets::SnippetSettings tab;
  tab.indentCount = 1;
  tab.indentTab = true;
  tab.trimRequestBody = false;
  snippets::SnippetSettings untrimmed = two;
  untrimmed.trimRequestBody = false;
  for (const snippets::TargetInfo& target : snippets::targets()) {
    const auto a = snippets::generateSnippet(target.id, model, two);
    const auto b = snippets::generateSnippet(target.id, model, four);
    const auto c = snippets::generateSnippet(target.id, model, tab);
    const auto d = snippets::generateSnippet(target.id, model, untrimmed);
    if (!a || !b || !c || !d) std::abort();
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    if (lines(*a) != lines(*b) || lines(*c) != lines(*d)) std::abort();
  }
  return 0;
}
