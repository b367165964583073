// The sidebar's menus, confirmation texts, method badges, rename rule and drag payload.
#include "ui/sidebar/sidebar_texts.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "core/palette/palette_items.h"

namespace vexlo::ui {
namespace {

// Builds one menu entry as the map QML reads. `danger` stays false unless the caller passes true,
// which only the Delete entries do.
QVariantMap item(const char* id, const char* label, bool danger = false) {
  return {{QStringLiteral("id"), QString::fromLatin1(id)},
          {QStringLiteral("label"), QString::fromLatin1(label)},
          {QStringLiteral("danger"), danger}};
}

}  // namespace

// Collections and folders share the same five entries and a request gets four. Any other kind gets
// an empty list, so no menu is shown.
QVariantList SidebarTexts::rowMenu(const QString& kind) {
  if (kind == QLatin1String("collection") || kind == QLatin1String("folder")) {
    return {item("addFolder", "Add folder"), item("addRequest", "Add request"), item("rename", "Rename"),
            item("export", "Export collection"), item("delete", "Delete", true)};
  }
  if (kind == QLatin1String("request")) {
    return {item("duplicate", "Add duplicate"), item("rename", "Rename"), item("copy", "Copy"),
            item("delete", "Delete", true)};
  }
  return {};
}

QString SidebarTexts::deleteTitle(const QString& name) {
  return QStringLiteral("Delete ") + QChar(0x201C) + name + QChar(0x201D) + QLatin1Char('?');
}

QString SidebarTexts::deleteMessage(const QString& name) {
  return QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?');
}

// Delegates to core::palette::methodBadge, so the sidebar and that module share one badge rule.
QString SidebarTexts::methodBadge(const QString& method) { return core::palette::methodBadge(method); }

QString SidebarTexts::renamedTo(const QString& current, const QString& edited) {
  // Trims before comparing. With current "Users", the edit "  Users " commits nothing, while "
  // Admins " commits "Admins".
  const QString name = edited.trimmed();
  return name.isEmpty() || name == current ? QString() : name;
}

QString SidebarTexts::dragPayload(const QString& kind, const QString& id) {
  const QJsonObject payload{{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}};
  // QJsonObject keeps its keys sorted and Compact leaves out all whitespace, so folder f1 gives
  // {"id":"f1","kind":"folder"}.
  return QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

QVariantMap SidebarTexts::readPayload(const QString& text) {
  // Text that is not valid JSON gives a null document, which fails the object check and returns an
  // empty map.
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
  if (!document.isObject()) return {};
  const QJsonObject payload = document.object();
  const QString kind = payload.value(QStringLiteral("kind")).toString();
  const QString id = payload.value(QStringLiteral("id")).toString();
  // Only folder and request payloads pass. A missing or non-string id reads as empty and is
  // rejected, and {"kind":"collection","id":"c1"} also returns an empty map.
  if ((kind != QLatin1String("folder") && kind != QLatin1String("request")) || id.isEmpty()) return {};
  return {{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}};
}

}  // namespace vexlo::ui
