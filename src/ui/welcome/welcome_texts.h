// WelcomeTexts: what the main area says and offers while there are no collections and no open tabs.
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace vexlo::core::app_state {
class AppState;
}

namespace vexlo::ui {

class WelcomeTexts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit WelcomeTexts(QObject* parent = nullptr) : QObject(parent) {}

  // The screen for this user: "viewer" (a viewer of a shared workspace), "member" (anyone else in a
  // shared workspace) or "local". Maps with `variant`, `logo`, `title`, `text` (styled), `note`
  // (styled, "" when none) and `actions`: maps with `id` ("import", "swagger", "newCollection"),
  // `label`, `hint` and `primary`.
  Q_INVOKABLE static QVariantMap screen(vexlo::core::app_state::AppState* appState);
  static QVariantMap screenFor(const QString& variant, const QString& workspaceName);
};

}  // namespace vexlo::ui
