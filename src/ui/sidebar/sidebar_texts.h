// SidebarTexts: the sidebar's row menus, confirmation texts, method badges, rename rule and drag payload.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace vexlo::ui {

class SidebarTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The data type of a dragged folder or request.
  Q_PROPERTY(QString dragType READ dragType CONSTANT)

 public:
  explicit SidebarTexts(QObject* parent = nullptr) : QObject(parent) {}

  static QString dragType() { return QStringLiteral("application/x-zantro"); }

  // The action menu of a "collection", "folder" or "request" row, in order: maps with `id`,
  // `label` and `danger` (shown as dangerous).
  Q_INVOKABLE static QVariantList rowMenu(const QString& kind);

  // The delete confirmation: "Delete “Users”?" and "Are you sure you want to delete Users?".
  Q_INVOKABLE static QString deleteTitle(const QString& name);
  Q_INVOKABLE static QString deleteMessage(const QString& name);

  // A request's method as its badge shows it: "DEL" for DELETE, "OPT" for OPTIONS, others as
  // they are.
  Q_INVOKABLE static QString methodBadge(const QString& method);

  // The name an inline edit commits: the edited text trimmed, or an empty string when that is
  // empty or the same as the current name (then nothing is renamed).
  Q_INVOKABLE static QString renamedTo(const QString& current, const QString& edited);

  // The drag payload of a folder or request row: the JSON text {"kind": …, "id": …}.
  Q_INVOKABLE static QString dragPayload(const QString& kind, const QString& id);
  // The payload read back: a map with `kind` ("folder" or "request") and `id`, or an empty map
  // for anything else (another application's data, a damaged text).
  Q_INVOKABLE static QVariantMap readPayload(const QString& text);
};

}  // namespace vexlo::ui
