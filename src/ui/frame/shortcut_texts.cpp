// Window shortcuts per platform: their key sequences and the texts shown for them.
#include "ui/frame/shortcut_texts.h"

#include <QSysInfo>

namespace vexlo::ui {
namespace {

// Which modifiers a shortcut takes. Command is Control outside macOS; Control is the Control key
// on every platform, never Command.
enum class Modifiers { Command, CommandAlt, Control };

struct Binding {
  ShortcutTexts::Action action;
  Modifiers modifiers;
  const char* key;  // QKeySequence text of the key, also how it is shown
};

// The one place that says which key belongs to which action: sequences and texts both read it.
constexpr Binding kBindings[] = {
    {ShortcutTexts::Action::ToggleSidebar, Modifiers::Command, "\\"},
    {ShortcutTexts::Action::ToggleRightSidebar, Modifiers::CommandAlt, "\\"},
    {ShortcutTexts::Action::SwapSidebars, Modifiers::CommandAlt, "S"},
    {ShortcutTexts::Action::ResetLayout, Modifiers::CommandAlt, "R"},
    {ShortcutTexts::Action::ToggleStatusBar, Modifiers::Control, "`"},
    {ShortcutTexts::Action::NewRequest, Modifiers::Command, "N"},
    {ShortcutTexts::Action::NewTab, Modifiers::Command, "T"},
    {ShortcutTexts::Action::CloseTab, Modifiers::Command, "W"},
    {ShortcutTexts::Action::ForceCloseTab, Modifiers::CommandAlt, "W"},
    {ShortcutTexts::Action::Send, Modifiers::Command, "Return"},
    {ShortcutTexts::Action::SendEnter, Modifiers::Command, "Enter"},
    {ShortcutTexts::Action::Save, Modifiers::Command, "S"},
    {ShortcutTexts::Action::Find, Modifiers::Command, "F"},
    {ShortcutTexts::Action::Palette, Modifiers::Command, "K"},
    {ShortcutTexts::Action::FindRequest, Modifiers::Command, "F"},
};

const Binding* bindingFor(ShortcutTexts::Action action) {
  for (const Binding& binding : kBindings) {
    if (binding.action == action) return &binding;
  }
  return nullptr;
}

bool isMac(const QString& os) { return os == QLatin1String("macos"); }

}  // namespace

ShortcutTexts::ShortcutTexts(QObject* parent) : QObject(parent), os_(osFor(QSysInfo::productType())) {}

QString ShortcutTexts::osFor(const QString& productType) {
  if (productType == QLatin1String("macos") || productType == QLatin1String("osx")) return QStringLiteral("macos");
  if (productType == QLatin1String("windows")) return QStringLiteral("windows");
  return QStringLiteral("linux");
}

QStringList ShortcutTexts::sequences(Action action) const { return sequencesFor(action, os_); }

QStringList ShortcutTexts::sequencesFor(Action action, const QString& os) {
  const Binding* binding = bindingFor(action);
  if (!binding) return {};
  const QString key = QString::fromLatin1(binding->key);
  // Qt names Command "Ctrl" and the Control key "Meta" on macOS; elsewhere "Ctrl" is Control.
  const bool mac = isMac(os);
  switch (binding->modifiers) {
    case Modifiers::Command:
    case Modifiers::CommandAlt: {
      const QString rest = binding->modifiers == Modifiers::CommandAlt ? QStringLiteral("Alt+") + key : key;
      return mac ? QStringList{QStringLiteral("Ctrl+") + rest, QStringLiteral("Meta+") + rest}
                 : QStringList{QStringLiteral("Ctrl+") + rest};
    }
    case Modifiers::Control: return {(mac ? QStringLiteral("Meta+") : QStringLiteral("Ctrl+")) + key};
  }
  return {};
}

QString ShortcutTexts::text(Action action) const { return textFor(action, os_); }

QString ShortcutTexts::textFor(Action action, const QString& os) {
  const Binding* binding = bindingFor(action);
  if (!binding) return {};
  const bool mac = isMac(os);
  QString modifiers;
  switch (binding->modifiers) {
    case Modifiers::Command: modifiers = mac ? QString(QChar(0x2318)) : QStringLiteral("Ctrl+"); break;
    case Modifiers::CommandAlt:
      modifiers = mac ? QString(QChar(0x2325)) + QChar(0x2318) : QStringLiteral("Ctrl+Alt+");
      break;
    case Modifiers::Control: modifiers = mac ? QString(QChar(0x2303)) : QStringLiteral("Ctrl+"); break;
  }
  const QString key = QString::fromLatin1(binding->key);
  return modifiers + (key == QLatin1String("Return") ? QString(QChar(0x21B5)) : key);
}

QString ShortcutTexts::withShortcut(const QString& label, Action action) const {
  return label + QStringLiteral(" (") + text(action) + QLatin1Char(')');
}

}  // namespace vexlo::ui
