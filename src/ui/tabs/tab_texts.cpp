// The tab bar's tooltips and context menu with their shortcut texts, and the close prompt's text.
#include "ui/tabs/tab_texts.h"

#include <QSysInfo>
#include <QVariantMap>

#include "ui/frame/shortcut_texts.h"

namespace vexlo::ui {
namespace {

using Action = ShortcutTexts::Action;

// Builds one menu entry as the map that `contextMenu` returns. The id and label are converted from
// Latin-1 literals, and `shortcut` is passed in already formatted, empty when the entry shows
// none.
QVariantMap entry(const char* id, const char* label, const QString& shortcut, bool enabled) {
  return {{QStringLiteral("id"), QString::fromLatin1(id)},
          {QStringLiteral("label"), QString::fromLatin1(label)},
          {QStringLiteral("shortcut"), shortcut},
          {QStringLiteral("enabled"), enabled}};
}

// A separator is an entry whose id and label are both empty and which is always disabled.
QVariantMap separator() { return entry("", "", QString(), false); }

}  // namespace

// The platform is resolved once, from `QSysInfo::productType()`, so every tooltip and menu from
// this instance uses the same shortcut texts.
TabTexts::TabTexts(QObject* parent) : QObject(parent), os_(ShortcutTexts::osFor(QSysInfo::productType())) {}

QString TabTexts::closeTipFor(const QString& os) {
  return QStringLiteral("Close tab (") + ShortcutTexts::textFor(Action::CloseTab, os) + QLatin1Char(')');
}

QString TabTexts::newTabTipFor(const QString& os) {
  return QStringLiteral("New request tab (") + ShortcutTexts::textFor(Action::NewRequest, os) + QLatin1Char(')');
}

// For example, with `forTab` true and `tabCount` 1, the list is: New Request, Duplicate Tab,
// separator, Close Tab, Force Close Tab, a disabled Close Other Tabs, then Close All Tabs and
// Force Close All Tabs, both enabled.
QVariantList TabTexts::contextMenuFor(bool forTab, int tabCount, const QString& os) {
  QVariantList items{entry("newRequest", "New Request", ShortcutTexts::textFor(Action::NewTab, os), true)};
  if (forTab) items.append(entry("duplicateTab", "Duplicate Tab", QString(), true));
  items.append(separator());
  if (forTab) {
    items.append(entry("closeTab", "Close Tab", ShortcutTexts::textFor(Action::CloseTab, os), true));
    items.append(entry("forceCloseTab", "Force Close Tab", ShortcutTexts::textFor(Action::ForceCloseTab, os), true));
    // Other tabs exist only when there are at least two, so a single tab leaves this entry
    // disabled.
    items.append(entry("closeOtherTabs", "Close Other Tabs", QString(), tabCount >= 2));
  }
  // A count of zero or below disables both close-all entries, but they are still listed.
  items.append(entry("closeAllTabs", "Close All Tabs", QString(), tabCount > 0));
  items.append(entry("forceCloseAllTabs", "Force Close All Tabs", QString(), tabCount > 0));
  return items;
}

QString TabTexts::promptText(const QString& draftName) {
  // A blank or whitespace-only name becomes "New request". A name that is not blank is kept as
  // given, surrounding spaces included.
  const QString name = draftName.trimmed().isEmpty() ? QStringLiteral("New request") : draftName;
  // The name is HTML-escaped because the result is styled text: a draft named "<i>x" is shown
  // literally instead of starting italics.
  return QStringLiteral("<b>") + name.toHtmlEscaped() +
         QStringLiteral("</b> has unsaved changes. Save these changes to avoid losing your work.");
}

}  // namespace vexlo::ui
