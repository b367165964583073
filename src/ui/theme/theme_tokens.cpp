// The colour tokens of both themes.
#include "ui/theme/theme_tokens.h"

namespace vexlo::ui {

// The table is a function-local static, built on the first call and then returned by reference.
// The `const char*` fields point at string literals, so they stay valid for the whole program.
const std::vector<ThemeToken>& themeTokens() {
  // Each row is name, dark value, light value; `themeTokenValue` picks a value by that position.
  // Eight-digit values put alpha first, which is the order QColor parses.
  static const std::vector<ThemeToken> tokens = {
      {"bg", "#0e0f12", "#f6f5f1"},
      {"bg-elevated", "#16181d", "#ffffff"},
      {"bg-sidebar", "#121317", "#eeece6"},
      {"bg-hover", "#1c1f26", "#e7e4dc"},
      {"bg-active", "#232734", "#ddd8cc"},
      {"border", "#23262e", "#ddd8ce"},
      {"border-light", "#353944", "#ece8df"},
      {"text", "#eceef2", "#1c1b18"},
      {"text-muted", "#8b90a0", "#6f6b63"},
      {"accent", "#6ea8fe", "#2563eb"},
      {"accent-fg", "#0b1220", "#ffffff"},
      {"danger", "#f87171", "#dc2626"},
      {"success", "#4ade80", "#16a34a"},
      {"warning", "#fbbf24", "#d97706"},
      {"info", "#7dd3fc", "#0284c7"},
      // Shadow: 0 12px 40px, black at 45 % / #1c1b18 at 8 %.
      {"shadow", "#73000000", "#141c1b18"},
      {"code-bg", "#0b0c10", "#f7f5ef"},
      {"code-text", "#d7dbe3", "#1c1b18"},
      {"code-ln", "#6b7280", "#9a958a"},
      {"code-kw", "#c586c0", "#7c3aed"},
      {"code-str", "#e6c07b", "#b45309"},
      {"code-num", "#56d6c2", "#0f766e"},
      {"code-cmt", "#6a9955", "#3f7d4e"},
      {"method-get", "#3dd68c", "#15803d"},
      {"method-post", "#f5c542", "#b45309"},
      {"method-put", "#6ea8fe", "#1d4ed8"},
      {"method-patch", "#c084fc", "#7e22ce"},
      {"method-delete", "#f87171", "#b91c1c"},
      {"method-head", "#94a3b8", "#475569"},
      {"method-options", "#fb923c", "#c2410c"},
      {"switch-off", "#3a3f4a", "#c9c4b8"},
      {"switch-on", "#3b82f6", "#2563eb"},
      {"switch-knob", "#ffffff", "#ffffff"},
      {"link", "#4ea1ff", "#1d4ed8"},
      {"link-hover", "#7bbbff", "#2563eb"},
      {"caption-close-hover", "#e81123", "#e81123"},
      {"caption-close-glyph", "#ffffff", "#ffffff"},
  };
  return tokens;
}

QString themeTokenValue(const QString& name, bool dark) {
  // A linear, case-sensitive scan over 37 rows. It runs on every palette property read, because
  // each Theme getter calls it. If a name appeared twice, the first row would win.
  for (const ThemeToken& token : themeTokens()) {
    // The value is converted from Latin-1 on each call; nothing is cached.
    if (name == QLatin1String(token.name)) return QString::fromLatin1(dark ? token.dark : token.light);
  }
  // An empty string means unknown. `Theme` turns it into transparent, or into the muted text
  // colour for methods.
  return {};
}

}  // namespace vexlo::ui
