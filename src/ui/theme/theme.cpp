// Theme: palette lookup by token name, method colours, the font-size scale.
#include "ui/theme/theme.h"

#include "ui/theme/theme_tokens.h"

namespace vexlo::ui {

Theme::Theme(QObject* parent) : QObject(parent) {}

void Theme::setName(const QString& name) {
  // Any name other than "light" is normalised to "dark", so `name_` only ever holds those two
  // values. For example, "Light" or an empty string selects dark.
  const QString next = name == QLatin1String("light") ? QStringLiteral("light") : QStringLiteral("dark");
  // The early return compares the normalised value, so setting "blue" while already dark emits
  // nothing, and bindings re-run only on a real switch.
  if (next == name_) return;
  name_ = next;
  Q_EMIT paletteChanged();
}

namespace {

QColor tokenIn(const QString& name, bool dark) {
  const QString value = themeTokenValue(name, dark);
  // An unknown token gives transparent rather than an invalid colour, so a misspelled name draws
  // nothing.
  return value.isEmpty() ? QColor(Qt::transparent) : QColor(value);
}

}  // namespace

QColor Theme::token(const QString& name) const { return tokenIn(name, dark()); }

QColor Theme::methodColor(const QString& method, bool dark) const {
  // The lookup ignores the method's case: "Get" and "GET" both read "method-get".
  const QString value = themeTokenValue(QStringLiteral("method-") + method.toLower(), dark);
  return value.isEmpty() ? tokenIn(QStringLiteral("text-muted"), dark) : QColor(value);
}

QColor Theme::statusColor(const QString& statusClass, bool dark) const {
  if (statusClass == QLatin1String("2xx")) return tokenIn(QStringLiteral("success"), dark);
  if (statusClass == QLatin1String("4xx")) return tokenIn(QStringLiteral("warning"), dark);
  if (statusClass == QLatin1String("5xx")) return tokenIn(QStringLiteral("danger"), dark);
  // "3xx" and every class not matched above, such as "1xx" or an empty string, fall through to the
  // info colour.
  return tokenIn(QStringLiteral("info"), dark);
}

int Theme::fontSize(int step) const {
  static const int scale[] = {9, 11, 12, 13, 14, 16, 18, 20, 22, 28};
  // Steps out of range are clamped to the ends of the scale: -3 gives 9 and 12 gives 28.
  if (step < 0) return scale[0];
  if (step > 9) return scale[9];
  return scale[step];
}

}  // namespace vexlo::ui
