// The colour tokens of both themes, as one table (names as the stylesheet used them).
#pragma once

#include <QString>

#include <vector>

namespace vexlo::ui {

struct ThemeToken {
  const char* name;  // e.g. "bg-elevated"
  const char* dark;
  const char* light;
};

// Every colour token with its dark and light value ("#rrggbb", or "#aarrggbb" with alpha).
const std::vector<ThemeToken>& themeTokens();
// The value of `name` in "dark" or "light"; empty for an unknown token.
QString themeTokenValue(const QString& name, bool dark);

}  // namespace vexlo::ui
