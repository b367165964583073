// The request editor's composed texts.
#include "ui/editor/editor_texts.h"

namespace vexlo::ui {

QString EditorTexts::urlPlaceholder() {
  return QStringLiteral("https://api.example.com/v1/{{path}} \u2014 or paste a cURL");
}

QString EditorTexts::preRequestHint() {
  return QStringLiteral("Runs before the request is sent. Use pm.environment.set(key, value).");
}

QString EditorTexts::postResponseHint() {
  return QStringLiteral(
      "Runs after the response. Use pm.test() for assertions \u2014 results appear under Test results.");
}

QString EditorTexts::preRequestExample() {
  // The \n escapes split the example into two lines when it is shown in the script field.
  return QStringLiteral(
      "// Runs before the request is sent\npm.environment.set(\"requestedAt\", Date.now().toString());");
}

QString EditorTexts::postResponseExample() {
  return QStringLiteral(
      "pm.test(\"status is 200\", () => {\n  pm.expect(pm.response.code).to.equal(200);\n});\n"
      "const body = pm.response.json();\npm.environment.set(\"token\", body.token);");
}

QString EditorTexts::createInEnvironment(const QString& name, const QString& environment) {
  // The two-argument arg() fills %1 and %2 in a single pass, so a name that itself contains "%2"
  // is not substituted again: ("token", "Staging") gives "Create {{token}} in Staging".
  return QStringLiteral("Create {{%1}} in %2").arg(name, environment);
}

QString EditorTexts::sendTip(bool sending, const QString& shortcut) {
  // sendTip(true, "Ctrl+↵") gives "Cancel request (Ctrl+↵)", and false gives "Send request
  // (Ctrl+↵)".
  return (sending ? QStringLiteral("Cancel request (") : QStringLiteral("Send request (")) + shortcut +
         QLatin1Char(')');
}

}  // namespace vexlo::ui
