// The request editor through the real QML offscreen: completion in the URL, a cURL paste, Ctrl+Enter, the headers
// table's trailing row, the raw JSON check and Beautify, the timeout field, and a stored urlencoded body.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QtTest/QTest>

#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"
#include "support/loopback_http_server.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"

namespace vexlo::ui {
namespace {

using namespace vexlo::core::records;
using vexlo::core::Json;

// Fixture for the request editor: seed() writes a collection, one request and an active
// environment through the repository, and openRequest() then opens that request in a tab. seed()
// must run first, because openRequest() reads the id stored in `request`.
class EditorViewTest : public test::MainWindowFixture {
 protected:
  // A collection with one request (given fields) and an active environment with a few variables.
  void seed(const Json& requestFields = Json::object()) {
    auto repository = core::db::Repository::forConnection();
    Collection collection;
    collection.id = "c1";
    collection.name = "Shop";
    collection.auth = authOfType("bearer");
    collection.createdAt = collection.updatedAt = nowIso();
    ASSERT_TRUE(repository->upsertCollection(collection).ok());
    // The caller's fields are copied, and collectionId is always overwritten, so the request lands
    // in the seeded collection. The name is filled in only when absent, which gives the "Users"
    // the cURL paste test checks.
    Json fields = requestFields;
    fields["collectionId"] = "c1";
    if (!fields.contains("name")) fields["name"] = "Users";
    request = newRequestRecord(fields);
    ASSERT_TRUE(repository->upsertRequest(request).ok());
    Environment environment;
    environment.id = "e1";
    environment.collectionId = "c1";
    environment.name = "Staging";
    environment.isActive = true;
    environment.createdAt = environment.updatedAt = nowIso();
    // Each value is the key plus "-value", for example userId becomes "userId-value". The
    // completion tests match on these four keys: "us" starts "user" and "userId" and occurs inside
    // "mouse", but not inside "baseUrl".
    for (const char* key : {"userId", "user", "baseUrl", "mouse"})
      environment.variables.push_back(Variable{newId(), key, std::string(key) + "-value", false, true});
    ASSERT_TRUE(repository->environments().save(environment).ok());
  }
  // activate() comes before opening the tab so that the key presses the tests send reach the view;
  // waitForEditor() returns once the editor for the new tab exists.
  void openRequest() {
    openMain();
    activate();
    app()->tabs()->openRequest(QString::fromStdString(request.id));
    waitForEditor();
  }
  // Each named field wraps an inner item named "fieldEditor" that holds the text and the focus.
  // When either item is missing this gives null, and fieldText() then gives an empty string.
  QQuickItem* editorOf(const QString& field) { return test::findItem(item(field), "fieldEditor"); }
  QString fieldText(const QString& field) {
    QQuickItem* edit = editorOf(field);
    return edit ? edit->property("text").toString() : QString();
  }
  void focusField(const QString& field) {
    click(editorOf(field));
    ASSERT_TRUE(editorOf(field)->hasActiveFocus());
  }
  // A missing or hidden list counts as closed and gives no labels, so an empty result means the
  // list is not showing. Each model entry is a map with a "label".
  QStringList suggestionLabels() {
    QStringList labels;
    QQuickItem* list = item("suggestionRows");
    if (!list || !shown("suggestionRows")) return labels;
    const QVariantList entries = list->property("model").toList();
    for (const QVariant& entry : entries) labels << entry.toMap().value("label").toString();
    return labels;
  }
  // Dereferences the active draft without a check, so it needs an open tab, which means after
  // openRequest().
  const Request& draft() { return *app()->tabs()->activeDraft(); }

  Request request;
};

TEST_F(EditorViewTest, TypingAPlaceholderOffersVariablesAndTheCreateEntry) {
  seed();
  openRequest();
  focusField("urlField");
  type("https://x.io/{{us");
  // Prefix matches first, then those containing the text; "us" itself is missing, so it can be made.
  EXPECT_EQ(suggestionLabels(), (QStringList{"{{user}}", "{{userId}}", "{{mouse}}", "Add {{us}} to environment"}));
  // Down moves from the first entry {{user}} to {{userId}}; Return puts it in place of the typed
  // "{{us" and closes the list.
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  EXPECT_EQ(fieldText("urlField"), "https://x.io/{{userId}}");
  EXPECT_EQ(draft().url, "https://x.io/{{userId}}");
  EXPECT_TRUE(suggestionLabels().isEmpty());
  saveShot("editor-url-completed");

  // Escape closes an open list without touching the text.
  type("/{{b");
  EXPECT_EQ(suggestionLabels().value(0), "{{baseUrl}}");
  key(Qt::Key_Escape);
  EXPECT_TRUE(suggestionLabels().isEmpty());
  // The unfinished "/{{b" stays in the URL exactly as typed.
  EXPECT_EQ(draft().url, "https://x.io/{{userId}}/{{b");
}

TEST_F(EditorViewTest, TheCreateEntryAddsTheVariableToTheActiveEnvironment) {
  seed();
  openRequest();
  focusField("urlField");
  type("{{token");
  // The create entry is always the last one, so its label is read at index size-1.
  ASSERT_EQ(suggestionLabels().value(suggestionLabels().size() - 1), "Add {{token}} to environment");
  key(Qt::Key_Up);  // wraps to the last entry
  key(Qt::Key_Return);
  EXPECT_EQ(draft().url, "{{token}}");
  // Choosing it writes {{token}} into the URL and opens a dialog named after the active
  // environment, Staging.
  ASSERT_TRUE(test::waitUntil([&] { return shown("addToEnvironmentDialog"); }));
  EXPECT_EQ(item("addToEnvironmentText")->property("text").toString(), "Create {{token}} in Staging");
  // The typed text becomes the value, and Return confirms it. The new variable is appended after
  // the four seeded ones, so it is read with back().
  type("s3cr3t");
  key(Qt::Key_Return);
  ASSERT_TRUE(test::waitUntil([&] { return !shown("addToEnvironmentDialog"); }));
  const Environment* active = app()->variables()->activeEnvironment();
  ASSERT_NE(active, nullptr);
  ASSERT_EQ(active->variables.back().key, "token");
  EXPECT_EQ(active->variables.back().value, "s3cr3t");
}

TEST_F(EditorViewTest, AMultiLinePasteWithACurlLineImportsIt) {
  seed({{"url", "https://old.example.com"}});
  openRequest();
  focusField("urlField");
  QGuiApplication::clipboard()->setText(
      "copied from the docs:\ncurl -X POST https://api.example.com/orders -H 'X-Trace: 1' -d '{\"a\":1}'");
  // Only the second clipboard line is a curl command, yet the whole paste is read as one. Method
  // and URL are replaced, the name is kept, and the editor moves to the headers tab.
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(draft().method, "POST");
  EXPECT_EQ(draft().url, "https://api.example.com/orders");
  EXPECT_EQ(draft().name, "Users");  // a named request keeps its name
  EXPECT_EQ(app()->editor()->editorTab(), "headers");
  EXPECT_TRUE(test::waitUntil([&] { return shown("headersTable"); }));

  // A command that does not parse is still taken over: the toast says why, and the field is left as it was.
  QGuiApplication::clipboard()->setText("curl 'https://api.example.com/unclosed");
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(draft().url, "https://api.example.com/orders");
  ASSERT_FALSE(app()->toasts()->toasts().empty());
  EXPECT_EQ(app()->toasts()->toasts().back().kind, "danger");
  EXPECT_EQ(item("urlField")->property("text").toString(), "https://api.example.com/orders");

  // Plain text pastes as text, line breaks turned into spaces in the one-line field.
  QGuiApplication::clipboard()->setText("/a\n/b");
  key(Qt::Key_V, Qt::ControlModifier);
  // The cursor was left at the end of the URL, so "/a\n/b" is appended with its break turned into
  // a space.
  EXPECT_EQ(draft().url, "https://api.example.com/orders/a /b");
}

TEST_F(EditorViewTest, CtrlEnterInTheUrlFieldSendsAndTheMethodMenuChangesTheMethod) {
  // The server answers with the method it received, so the response body shows which method was
  // sent.
  test::LoopbackHttpServer server([](const test::ReceivedRequest& received, test::ServerConnection& connection) {
    connection.respond(200, "OK", {{"Content-Type", "text/plain"}}, received.method);
  });
  seed({{"url", server.url("/ping")}});
  openRequest();

  click("methodSelector");
  ASSERT_TRUE(test::waitUntil([&] { return shown("menuItem:PUT"); }));
  click("menuItem:PUT");
  EXPECT_EQ(draft().method, "PUT");

  focusField("urlField");
  // Ctrl+Return sends the request; the wait polls until the active tab holds a response.
  key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return app()->tabs()->response(*app()->tabs()->activeTabId()) != nullptr; }));
  EXPECT_EQ(app()->tabs()->response(*app()->tabs()->activeTabId())->body, "PUT");
  EXPECT_EQ(fieldText("urlField"), QString::fromStdString(server.url("/ping")));  // the key typed nothing
}

TEST_F(EditorViewTest, HeadersKeepOneEmptyRowAtTheEnd) {
  seed();
  openRequest();
  click("editorTab:headers");
  ASSERT_TRUE(test::waitUntil([&] { return shown("headersTable"); }));
  focusField("rowKey:0");
  type("Accept");
  // Suggestions for header names, then a new empty row after the typed one.
  EXPECT_EQ(suggestionLabels().value(0), "Accept");
  // Escape closes the name suggestions without accepting one; typing in row 0 has already added
  // row 1.
  key(Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return item("rowKey:1") != nullptr; }));
  EXPECT_TRUE(editorOf("rowKey:0")->hasActiveFocus());  // typing kept its field
  focusField("rowValue:0");
  type("application/jso");
  // Only one value suggestion starts with "application/jso", and Return accepts it.
  EXPECT_EQ(suggestionLabels(), (QStringList{"application/json"}));
  key(Qt::Key_Return);
  // The draft stores the trailing empty row as a second header.
  ASSERT_EQ(draft().headers.size(), 2u);
  EXPECT_EQ(draft().headers[0].key, "Accept");
  EXPECT_EQ(draft().headers[0].value, "application/json");
  EXPECT_TRUE(draft().headers[1].key.empty());
  EXPECT_FALSE(shown("deleteRow:1"));  // the trailing row has no delete button

  // With row 0 deleted, only the empty trailing row is left, both in the draft and in the table's
  // count.
  click("deleteRow:0");
  ASSERT_EQ(draft().headers.size(), 1u);
  EXPECT_TRUE(draft().headers[0].key.empty() && draft().headers[0].value.empty());
  EXPECT_EQ(item("headersTable")->property("count").toInt(), 1);
}

TEST_F(EditorViewTest, QueryRowsAndTheUrlStayInStep) {
  seed({{"url", "https://x.io/items?page=2"},
        {"queryParams", Json::array({{{"id", "q1"}, {"key", "page"}, {"value", "2"}, {"enabled", true}}})}});
  openRequest();
  ASSERT_TRUE(test::waitUntil([&] { return shown("paramsTable"); }));
  EXPECT_EQ(fieldText("rowKey:0"), "page");
  focusField("rowValue:0");
  // End puts the cursor after "2", so typing "0" gives page=20, and the URL is rewritten at once.
  key(Qt::Key_End);
  type("0");
  EXPECT_EQ(draft().url, "https://x.io/items?page=20");
  // A disabled row drops out of the URL together with the "?".
  click("rowEnabled:0");
  EXPECT_EQ(draft().url, "https://x.io/items");
  EXPECT_EQ(fieldText("urlField"), "https://x.io/items");
}

TEST_F(EditorViewTest, RawJsonWithAPlaceholderPassesTheCheckAndBeautifies) {
  seed({{"body", {{"mode", "raw"}, {"rawLanguage", "json"}, {"raw", "{}"}}}});
  openRequest();
  click("editorTab:body");
  ASSERT_TRUE(test::waitUntil([&] { return shown("rawBody"); }));
  // "{}" is valid, so Beautify is enabled; once the text is empty it is disabled.
  EXPECT_TRUE(item("beautify")->isEnabled());
  focusField("rawBody");
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Backspace);
  // value_or("?") tells an empty raw string apart from no raw value at all.
  EXPECT_EQ(draft().body.raw.value_or("?"), "");
  EXPECT_FALSE(item("beautify")->isEnabled());
  // Typed as a person would: pairing adds the closing brackets and quotes, and typing them steps over.
  type("{\"id\": {{userId}}, \"a\": [1,");
  ASSERT_TRUE(test::waitUntil([&] { return shown("jsonProblem"); }));
  // The column is 1-based. In {"id": {{userId}}, "a": [1,]} the 28th character is the "]" right
  // after the comma, while the {{userId}} placeholder is accepted.
  EXPECT_EQ(item("jsonProblem")->property("text").toString(), "Line 1, column 28: unexpected character");
  // Pairing closed the brackets while typing: the text is {"id": {{userId}}, "a": [1,]}.
  key(Qt::Key_Backspace);
  ASSERT_TRUE(test::waitUntil([&] { return !shown("jsonProblem"); }));
  EXPECT_EQ(draft().body.raw, "{\"id\": {{userId}}, \"a\": [1]}");
  click("beautify");
  // Beautify indents by two spaces and keeps {{userId}} bare, without quotes.
  EXPECT_EQ(draft().body.raw, "{\n  \"id\": {{userId}},\n  \"a\": [\n    1\n  ]\n}");
  EXPECT_EQ(fieldText("rawBody"), QString::fromStdString(draft().body.raw.value_or("")));
  saveShot("editor-body-beautified");
}

TEST_F(EditorViewTest, TheTimeoutFieldKeepsInvalidTextOutOfTheDraft) {
  seed();
  openRequest();
  click("editorTab:settings");
  ASSERT_TRUE(test::waitUntil([&] { return shown("timeoutField"); }));
  // The stored timeout; no invalid text may replace it.
  const std::int64_t stored = draft().settings.timeoutMs;
  struct Case {
    const char* typed;
    const char* message;
  };
  // Each change is one edit: a paste, a key replacing the selection, a deletion.
  for (const Case& c : {Case{"1.5", "Use a whole number of milliseconds"}, Case{"0", "Timeout must be at least 1 ms"},
                        Case{"", "Enter a timeout in milliseconds"}}) {
    SCOPED_TRACE(c.typed);
    click("timeoutField");
    key(Qt::Key_A, Qt::ControlModifier);
    if (std::string(c.typed) == "1.5") {
      QGuiApplication::clipboard()->setText("1.5");
      key(Qt::Key_V, Qt::ControlModifier);
    } else if (*c.typed) {
      type(c.typed);
    } else {
      key(Qt::Key_Backspace);
    }
    // Invalid text stays in the field with its message, and the draft keeps the stored number.
    EXPECT_EQ(item("timeoutError")->property("text").toString(), c.message);
    EXPECT_EQ(draft().settings.timeoutMs, stored);
    EXPECT_EQ(item("timeoutField")->property("text").toString(), c.typed);
  }
  // A whole number of at least 1 clears the error and reaches the draft.
  key(Qt::Key_A, Qt::ControlModifier);
  type("2500");
  EXPECT_FALSE(shown("timeoutError"));
  EXPECT_EQ(draft().settings.timeoutMs, 2500);
}

TEST_F(EditorViewTest, AStoredUrlencodedBodyOpensAsFormData) {
  seed({{"body",
         {{"mode", "urlencoded"},
          {"urlencoded", Json::array({{{"id", "u1"}, {"key", "q"}, {"value", "1"}, {"enabled", true}}})}}}});
  openRequest();
  click("editorTab:body");
  ASSERT_TRUE(test::waitUntil([&] { return shown("formDataTable"); }));
  // A stored urlencoded body opens in form-data mode, and its rows are copied into formData.
  EXPECT_EQ(draft().body.mode, "form-data");
  ASSERT_TRUE(draft().body.formData);
  ASSERT_EQ(draft().body.formData->size(), 1u);
  EXPECT_EQ((*draft().body.formData)[0].key, "q");
  EXPECT_EQ(fieldText("formKey:0"), "q");
  EXPECT_EQ(fieldText("formValue:0"), "1");
  // The body type group moves with the arrows and wraps.
  click("choice:form-data");
  // Starting from form-data, Right moves to raw and then to none, and none shows the noBody
  // placeholder.
  key(Qt::Key_Right);
  EXPECT_EQ(draft().body.mode, "raw");
  key(Qt::Key_Right);
  EXPECT_EQ(draft().body.mode, "none");
  EXPECT_TRUE(test::waitUntil([&] { return shown("noBody"); }));
}

TEST_F(EditorViewTest, WindowShortcutsSaveAndSendFromAnyField) {
  test::LoopbackHttpServer server([](const test::ReceivedRequest& received, test::ServerConnection& connection) {
    // The server answers with the X-Mark header it received, so the body shows the header typed in
    // the editor.
    connection.respond(200, "OK", {{"Content-Type", "text/plain"}}, received.value("X-Mark"));
  });
  seed({{"url", server.url("/ping")}});
  openRequest();
  click("editorTab:headers");
  focusField("rowKey:0");
  type("X-Mark");
  // Escape closes the name suggestions so the focus can move on to the value field.
  key(Qt::Key_Escape);
  focusField("rowValue:0");
  type("from-headers");
  // Editing makes the tab dirty; Ctrl+S clears the flag, and reading the request back from the
  // repository shows the save was written.
  ASSERT_TRUE(app()->tabs()->tabSet().tabs.front().dirty);
  key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(app()->tabs()->tabSet().tabs.front().dirty);
  auto stored = core::db::Repository::forConnection()->getRequestById(request.id).value();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->headers.front().key, "X-Mark");
  EXPECT_EQ(fieldText("rowValue:0"), "from-headers");  // the key typed nothing

  // Ctrl+Return sends even though the focus is in a header field, not in the URL field.
  key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return app()->tabs()->response(*app()->tabs()->activeTabId()) != nullptr; }));
  EXPECT_EQ(app()->tabs()->response(*app()->tabs()->activeTabId())->body, "from-headers");
}

TEST_F(EditorViewTest, TheEditorPaneResizesByKeysAndNeverCrowdsOutTheResponse) {
  seed();
  openRequest();
  QQuickItem* editorArea = item("requestEditorLoader");
  ASSERT_NE(editorArea, nullptr);
  EXPECT_DOUBLE_EQ(editorArea->height(), 220);  // the default
  click("requestSplitter");
  // Each Down press adds 16 px, so 220 becomes 236, and the new height is written to local
  // storage.
  key(Qt::Key_Down);
  EXPECT_DOUBLE_EQ(editorArea->height(), 236);
  EXPECT_EQ(core::LocalStorage::instance().getItem("zantro.requestEditorHeight", ""), "236");
  // Home jumps to the 96 px minimum.
  key(Qt::Key_Home);
  EXPECT_DOUBLE_EQ(editorArea->height(), 96);
  // End asks for 900; the column keeps 140 px for the response.
  key(Qt::Key_End);
  QQuickItem* column = editorArea->parentItem();
  // For example, a 600 px column limits the editor to 460, which is below 900.
  EXPECT_DOUBLE_EQ(editorArea->height(), std::min(900.0, column->height() - 140));
  // A double-click on the splitter puts the default 220 back; settle() lets the layout catch up
  // before the check.
  QTest::mouseDClick(view, Qt::LeftButton, {}, center(item("requestSplitter")));
  settle();
  EXPECT_DOUBLE_EQ(editorArea->height(), 220);
}

}  // namespace
}  // namespace vexlo::ui
