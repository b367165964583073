// WelcomeTexts: the three variants of the welcome screen.
#include "ui/welcome/welcome_texts.h"

#include "core/app_state/app_state.h"

namespace vexlo::ui {

namespace {

// Builds one action button's map with the `id`, `label`, `hint` and `primary` keys that each entry
// of a screen's `actions` list carries.
QVariantMap action(const QString& id, const QString& label, const QString& hint, bool primary) {
  return {{QStringLiteral("id"), id},
          {QStringLiteral("label"), label},
          {QStringLiteral("hint"), hint},
          {QStringLiteral("primary"), primary}};
}

// Escapes the text before wrapping it in bold tags, so a workspace name such as "R&D <QA>" shows
// literally as "<b>R&amp;D &lt;QA&gt;</b>" instead of being read as markup.
QString bold(const QString& text) { return QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>"); }

}  // namespace

QVariantMap WelcomeTexts::screen(core::app_state::AppState* appState) {
  // Without an app state there is no workspace to check, so the local screen is shown with an
  // empty name.
  if (!appState) return screenFor(QStringLiteral("local"), QString());
  const core::app_state::WorkspaceData& data = *appState->data();
  // A workspace counts as shared only when the user is signed in, a current workspace exists and
  // it is not the personal one; failing any of these falls back to the local screen.
  const bool shared = data.signedIn && data.currentWorkspace && !data.currentWorkspace->isPersonal;
  if (!shared) return screenFor(QStringLiteral("local"), QString());
  const QString name = QString::fromStdString(data.currentWorkspace->name);
  // Only a role exactly equal to "viewer" gets the viewer screen; every other role, including an
  // empty one, gets the member screen.
  return screenFor(data.currentRole == QLatin1String("viewer") ? QStringLiteral("viewer") : QStringLiteral("member"),
                   name);
}

// Any variant other than "viewer" or "member", including an unknown string, falls through to the
// local screen, and the workspace name is used only in the viewer and member texts.
QVariantMap WelcomeTexts::screenFor(const QString& variant, const QString& workspaceName) {
  // The note starts as an empty string so that the member and local maps still carry the key; only
  // the viewer branch replaces it.
  QVariantMap screen{{QStringLiteral("variant"), variant}, {QStringLiteral("note"), QString()}};
  if (variant == QLatin1String("viewer")) {
    screen[QStringLiteral("logo")] = false;
    screen[QStringLiteral("title")] = QStringLiteral("Nothing to open yet");
    screen[QStringLiteral("text")] =
        bold(workspaceName) +
        QStringLiteral(" does not have shared collections yet. You can send requests once they appear in the sidebar.");
    screen[QStringLiteral("note")] = QStringLiteral("An admin needs to create or save collections while ") +
                                     bold(workspaceName) +
                                     QStringLiteral(" is selected in the workspace menu \u2014 not Personal.");
    // Viewers get an empty action list, so the screen offers no buttons.
    screen[QStringLiteral("actions")] = QVariantList{};
  } else if (variant == QLatin1String("member")) {
    screen[QStringLiteral("logo")] = false;
    screen[QStringLiteral("title")] = QStringLiteral("No collections in this workspace");
    screen[QStringLiteral("text")] =
        QStringLiteral("Collections saved under ") + bold(QStringLiteral("Personal")) +
        QStringLiteral(" only show there. To share with the team, create or import while ") + bold(workspaceName) +
        QStringLiteral(" is selected in the title bar.");
    screen[QStringLiteral("actions")] =
        QVariantList{action(QStringLiteral("import"), QStringLiteral("Import here"),
                            QStringLiteral("cURL, Postman, or OpenAPI"), true),
                     action(QStringLiteral("newCollection"), QStringLiteral("New collection"),
                            QStringLiteral("Start from a blank folder"), false)};
  } else {
    // The local screen is the only variant that shows the logo.
    screen[QStringLiteral("logo")] = true;
    screen[QStringLiteral("title")] = QStringLiteral("Welcome to Vexlo");
    screen[QStringLiteral("text")] = QStringLiteral(
        "A local-first API client. No account required \u2014 paste cURL, import Postman, or pull a "
        "collection from Swagger / OpenAPI.");
    screen[QStringLiteral("actions")] =
        QVariantList{action(QStringLiteral("import"), QStringLiteral("Import cURL or Postman"),
                            QStringLiteral("Fastest way to get started"), true),
                     action(QStringLiteral("swagger"), QStringLiteral("Import from Swagger"),
                            QStringLiteral("Paste a docs or OpenAPI URL"), false),
                     action(QStringLiteral("newCollection"), QStringLiteral("New collection"),
                            QStringLiteral("Build requests from scratch"), false)};
  }
  return screen;
}

}  // namespace vexlo::ui
