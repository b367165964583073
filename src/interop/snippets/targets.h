// The 35 snippet targets and the one entry point that renders a draft for any of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interop/snippets/snippet_model.h"

namespace vexlo::interop::snippets {

struct TargetInfo {
  std::string id;
  std::string language;
  std::string variant;
  // What the target list shows: language + " - " + variant.
  std::string label() const { return language + " - " + variant; }
};

// In the order of the language list.
const std::vector<TargetInfo>& targets();
const TargetInfo* findTarget(std::string_view id);

// The snippet text of `request` for the target `id` under `settings` (trimming and indentation
// included); nothing for an unknown id.
std::optional<std::string> generateSnippet(std::string_view id, const SnippetRequest& request,
                                           const SnippetSettings& settings);

}  // namespace vexlo::interop::snippets
