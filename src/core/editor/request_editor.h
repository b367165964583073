// RequestEditor: the request editor's view of the active tab's draft, its view state, and every edit it makes (through
// patchDraft).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "core/editor/row_table.h"
#include "core/records/records.h"

namespace vexlo::core {
namespace app_state {
class ToastList;
class WorkspaceData;
}  // namespace app_state
namespace send {
class SendPipeline;
}
namespace tabs {
class TabsStore;
}
namespace tree {
class TreeStore;
}
}  // namespace vexlo::core

namespace vexlo::core::editor {

class RequestEditor : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString editorTab READ editorTab WRITE setEditorTab NOTIFY editorTabChanged)
  Q_PROPERTY(QString scriptTab READ scriptTab WRITE setScriptTab NOTIFY scriptTabChanged)
  Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY tabChanged)
  // The collection whose variables the fields resolve against ("" for an unsaved draft).
  Q_PROPERTY(QString collectionId READ collectionId NOTIFY tabChanged)

  Q_PROPERTY(QString method READ method NOTIFY methodChanged)
  Q_PROPERTY(QString url READ url NOTIFY urlChanged)
  Q_PROPERTY(vexlo::core::editor::RowTableModel* params READ params CONSTANT)
  Q_PROPERTY(vexlo::core::editor::RowTableModel* headers READ headers CONSTANT)
  Q_PROPERTY(vexlo::core::editor::RowTableModel* formData READ formData CONSTANT)

  // The body as edited: a stored "urlencoded" body shows as "form-data".
  Q_PROPERTY(QString bodyMode READ bodyMode NOTIFY bodyChanged)
  Q_PROPERTY(QString rawLanguage READ rawLanguage NOTIFY bodyChanged)
  Q_PROPERTY(QString rawText READ rawText NOTIFY bodyChanged)
  Q_PROPERTY(bool beautifyEnabled READ beautifyEnabled NOTIFY bodyChanged)
  Q_PROPERTY(QString beautifyTip READ beautifyTip NOTIFY bodyChanged)
  // The JSON check's finding: "Line 3, column 9: missing comma or }" and that line (1-based), or
  // "" and 0.
  Q_PROPERTY(QString jsonProblem READ jsonProblem NOTIFY jsonProblemChanged)
  Q_PROPERTY(int jsonProblemLine READ jsonProblemLine NOTIFY jsonProblemChanged)

  Q_PROPERTY(QString preRequestScript READ preRequestScript NOTIFY scriptsChanged)
  Q_PROPERTY(QString postResponseScript READ postResponseScript NOTIFY scriptsChanged)

  Q_PROPERTY(QString authType READ authType NOTIFY authChanged)
  Q_PROPERTY(QString bearerToken READ bearerToken NOTIFY authChanged)
  Q_PROPERTY(QString basicUsername READ basicUsername NOTIFY authChanged)
  Q_PROPERTY(QString basicPassword READ basicPassword NOTIFY authChanged)
  Q_PROPERTY(QString apiKeyName READ apiKeyName NOTIFY authChanged)
  Q_PROPERTY(QString apiKeyValue READ apiKeyValue NOTIFY authChanged)
  Q_PROPERTY(QString apiKeyIn READ apiKeyIn NOTIFY authChanged)
  // "Inherits bearer from the collection." ("none" when the collection is not loaded).
  Q_PROPERTY(QString inheritedAuthText READ inheritedAuthText NOTIFY authChanged)
  Q_PROPERTY(bool collectionLoaded READ collectionLoaded NOTIFY authChanged)

  Q_PROPERTY(bool followRedirects READ followRedirects NOTIFY settingsChanged)
  Q_PROPERTY(bool verifyTls READ verifyTls NOTIFY settingsChanged)
  // What the timeout field shows: what was typed while the tab stays the same, else the draft's value.
  Q_PROPERTY(QString timeoutText READ timeoutText NOTIFY timeoutChanged)
  Q_PROPERTY(QString timeoutError READ timeoutError NOTIFY timeoutChanged)

  // The fixed choices: ids and the labels shown.
  Q_PROPERTY(QStringList methods READ methods CONSTANT)
  Q_PROPERTY(QStringList editorTabs READ editorTabs CONSTANT)
  Q_PROPERTY(QStringList editorTabLabels READ editorTabLabels CONSTANT)
  Q_PROPERTY(QStringList bodyModes READ bodyModes CONSTANT)
  Q_PROPERTY(QStringList rawLanguages READ rawLanguages CONSTANT)
  Q_PROPERTY(QStringList rawLanguageLabels READ rawLanguageLabels CONSTANT)
  Q_PROPERTY(QStringList authTypes READ authTypes CONSTANT)
  Q_PROPERTY(QStringList authTypeLabels READ authTypeLabels CONSTANT)

 public:
  // Builds the request a pasted cURL command describes, with its values kept as they are, or
  // answers the parser's message.
  using CurlPasteBuilder = std::function<std::variant<records::Request, std::string>(std::string_view)>;
  static constexpr int kJsonCheckDelayMs = 180;
  enum class Table { Params, Headers, FormData };
  Q_ENUM(Table)

  RequestEditor(app_state::WorkspaceData& data, tabs::TabsStore& tabs, tree::TreeStore& tree, send::SendPipeline& send,
                app_state::ToastList& toasts, QObject* parent = nullptr);
  ~RequestEditor() override;
  void setCurlPasteBuilder(CurlPasteBuilder builder) { curlBuilder_ = std::move(builder); }

  const QString& editorTab() const { return editorTab_; }
  Q_INVOKABLE void setEditorTab(const QString& tab);
  const QString& scriptTab() const { return scriptTab_; }
  Q_INVOKABLE void setScriptTab(const QString& tab);
  bool hasDraft() const { return shown_.has_value(); }
  QString collectionId() const;

  QString method() const;
  QString url() const;
  RowTableModel* params() { return &params_; }
  RowTableModel* headers() { return &headers_; }
  RowTableModel* formData() { return &formData_; }
  QString bodyMode() const;
  QString rawLanguage() const;
  QString rawText() const;
  bool beautifyEnabled() const;
  QString beautifyTip() const;
  QString jsonProblem() const { return jsonProblem_; }
  int jsonProblemLine() const { return jsonProblemLine_; }
  QString preRequestScript() const;
  QString postResponseScript() const;
  QString authType() const;
  QString bearerToken() const;
  QString basicUsername() const;
  QString basicPassword() const;
  QString apiKeyName() const;
  QString apiKeyValue() const;
  QString apiKeyIn() const;
  QString inheritedAuthText() const;
  bool collectionLoaded() const;
  bool followRedirects() const;
  bool verifyTls() const;
  const QString& timeoutText() const { return timeoutText_; }
  const QString& timeoutError() const { return timeoutError_; }

  static QStringList methods();
  static QStringList editorTabs();
  static QStringList editorTabLabels();
  static QStringList bodyModes();
  static QStringList rawLanguages();
  static QStringList rawLanguageLabels();
  static QStringList authTypes();
  static QStringList authTypeLabels();

  // The edits. Each goes through patchDraft and does nothing without an active draft.
  Q_INVOKABLE void setMethod(const QString& method);
  Q_INVOKABLE void setUrl(const QString& url);
  // `field` is "key", "value" or "enabled" (form data also "type": "text" or "file").
  Q_INVOKABLE void setRowField(vexlo::core::editor::RequestEditor::Table table, int row, const QString& field,
                               const QVariant& value);
  Q_INVOKABLE void deleteRow(vexlo::core::editor::RequestEditor::Table table, int row);
  // The file picked for a form-data row (its type becomes "file"); only local files can be sent.
  Q_INVOKABLE void chooseFormFile(int row, const QUrl& file);
  Q_INVOKABLE void setBodyMode(const QString& mode);
  Q_INVOKABLE void setRawLanguage(const QString& language);
  Q_INVOKABLE void setRawText(const QString& text);
  // Replaces the raw JSON by its beautified form; invalid JSON gives the "Can't beautify" notice.
  Q_INVOKABLE void beautify();
  Q_INVOKABLE void setScript(const QString& which, const QString& text);
  Q_INVOKABLE void setAuthType(const QString& type);
  // `field` is "bearerToken", "basicUsername", "basicPassword", "apiKeyName", "apiKeyValue" or "apiKeyIn".
  Q_INVOKABLE void setAuthField(const QString& field, const QString& value);
  // Writes the request's auth onto its collection (unless the request inherits) and saves it.
  Q_INVOKABLE void editCollectionAuth();
  Q_INVOKABLE void setFollowRedirects(bool follow);
  Q_INVOKABLE void setVerifyTls(bool verify);
  Q_INVOKABLE void setTimeoutText(const QString& text);

  // Sends the active tab, or cancels it while it is sending.
  Q_INVOKABLE void sendOrCancel();
  // Whether pasted text is a cURL command, and taking it over: the draft becomes the command's
  // request (name kept when it has one), the editor shows its headers; answers whether it applied.
  Q_INVOKABLE static bool looksLikeCurl(const QString& text);
  Q_INVOKABLE bool applyCurlPasteToActive(const QString& text);
  // A paste into the URL field: a cURL command is taken over, applied or refused with its toast,
  // and never lands in the field as text. Answers whether the paste was taken.
  Q_INVOKABLE bool takeUrlPaste(const QString& text);

  // Header-name and header-value suggestions for the headers table.
  Q_INVOKABLE static QStringList headerNameSuggestions(const QString& typed);
  Q_INVOKABLE static QStringList headerValueSuggestions(const QString& headerName, const QString& typed);

 Q_SIGNALS:
  void editorTabChanged();
  void scriptTabChanged();
  void tabChanged();
  void methodChanged();
  void urlChanged();
  void bodyChanged();
  void scriptsChanged();
  void authChanged();
  void settingsChanged();
  void timeoutChanged();
  void jsonProblemChanged();

 private:
  // Takes the active draft's current state and announces the parts that changed.
  void refresh();
  void patch(const std::function<void(records::Request&)>& change);
  records::RequestBody shownBody() const;
  void applyTableRows(Table table, const TableRows& rows);
  void applyBodyRows(const TableRows& rows);
  void rewriteUrlencodedBody();
  void scheduleJsonCheck();
  void runJsonCheck();
  void setJsonProblem(QString text, int line);

  app_state::WorkspaceData& data_;
  tabs::TabsStore& tabs_;
  tree::TreeStore& tree_;
  send::SendPipeline& send_;
  app_state::ToastList& toasts_;
  CurlPasteBuilder curlBuilder_;

  QString editorTab_ = QStringLiteral("params");
  QString scriptTab_ = QStringLiteral("post-response");
  std::optional<std::string> shownTabId_;
  std::optional<records::Request> shown_;
  RowTableModel params_;
  RowTableModel headers_;
  RowTableModel formData_;
  QString timeoutText_;
  QString timeoutError_;
  QTimer jsonCheckTimer_;
  std::uint64_t jsonCheckGeneration_ = 0;
  QString jsonProblem_;
  int jsonProblemLine_ = 0;
};

}  // namespace vexlo::core::editor
