// The request editor's store on a real window and database: edits that change nothing, a pasted cURL command, the
// urlencoded rewrite, collection auth, the timeout text and the JSON check off the UI thread.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "core/editor/request_editor.h"
#include "interop/curl/curl_build.h"
#include "unit/core/tree/window_fixture.h"

namespace vexlo::core::editor {
namespace {

using namespace vexlo::core::records;
using testing::makeCollection;
using testing::makeRequest;

class RequestEditorTest : public core::testing::WindowFixture {
 protected:
  // Order matters here: the collection and request are stored before start() so the window loads
  // them, the cURL paste builder is set before any paste can use it, and opening the request makes
  // it the active draft that editor() and draft() read.
  void startWith(const Request& request) {
    ASSERT_TRUE(seed().upsertCollection(makeCollection("c")).ok());
    ASSERT_TRUE(seed().upsertRequest(request).ok());
    start();
    editor().setCurlPasteBuilder(interop::curl::requestFromPastedCurl);
    tabs().openRequest(QString::fromStdString(request.id));
  }
  RequestEditor& editor() { return *state_->editor(); }
  const Request& draft() { return *tabs().activeDraft(); }
  // Reads only the first tab, which is the one startWith opened; tests that open a second tab do
  // not call it.
  bool dirty() { return tabs().tabSet().tabs.front().dirty; }
};

TEST_F(RequestEditorTest, OnlyEditsThatChangeSomethingMarkTheTab) {
  startWith(makeRequest("r1", "c"));
  // Setting the URL and method to the values they already hold, clearing a header key that is
  // already empty, and an unknown method name must all leave the tab clean.
  editor().setUrl(QString::fromStdString(draft().url));
  editor().setMethod("GET");
  editor().setRowField(RequestEditor::Table::Headers, 0, "key", "");
  editor().setMethod("FETCH");  // not a method
  EXPECT_FALSE(dirty());
  editor().setMethod("PATCH");
  EXPECT_TRUE(dirty());
  EXPECT_EQ(draft().method, "PATCH");
}

TEST_F(RequestEditorTest, APastedCurlCommandReplacesTheRequestAndKeepsItsName) {
  Request named = makeRequest("r1", "c");
  named.name = "Create order";
  startWith(named);
  // The leading shell comment line must not stop the parse, and the request's own name survives
  // because it is a real name.
  EXPECT_TRUE(editor().applyCurlPasteToActive(
      "# from the docs\ncurl -X POST 'https://api.example.com/orders?x=1' -H 'A: 1' -H 'B: 2' -u ann:pw -d 'q=1'"));
  EXPECT_EQ(draft().name, "Create order");
  EXPECT_EQ(draft().method, "POST");
  EXPECT_EQ(draft().url, "https://api.example.com/orders?x=1");
  ASSERT_FALSE(draft().queryParams.empty());
  EXPECT_EQ(draft().queryParams[0].key, "x");
  EXPECT_EQ(draft().auth.type, "basic");
  EXPECT_EQ(draft().body.mode, "form-data");  // -d a=b is urlencoded, edited as form data
  EXPECT_EQ(editor().editorTab(), "headers");
  EXPECT_TRUE(dirty());
  ASSERT_FALSE(toasts().empty());
  EXPECT_EQ(toasts().back().kind, "success");
  // The summary counts the two -H headers only; -u becomes basic auth rather than a header, and -d
  // shows up as "body".
  EXPECT_EQ(toasts().back().message, "Applied cURL \u00b7 POST \u00b7 2 headers \u00b7 body \u00b7 basic");

  // A command that does not parse changes nothing and says why.
  const Request before = draft();
  // The unclosed quote makes the command fail to parse; the whole draft is then compared with the
  // copy taken before the paste.
  EXPECT_FALSE(editor().applyCurlPasteToActive("curl 'unclosed"));
  EXPECT_EQ(draft(), before);
  EXPECT_EQ(toasts().back().kind, "danger");
}

TEST_F(RequestEditorTest, AnUnnamedRequestTakesTheCommandsName) {
  Request unnamed = makeRequest("r1", "c");
  unnamed.name = "New request";
  startWith(unnamed);
  ASSERT_TRUE(editor().applyCurlPasteToActive("curl https://api.example.com/v1/users"));
  // "New request" counts as no name, so the command supplies one; the exact name is not pinned,
  // only that it changed and is not empty.
  EXPECT_NE(draft().name, "New request");
  EXPECT_FALSE(draft().name.empty());
}

TEST_F(RequestEditorTest, AUrlencodedBodyOpensAsFormDataWithItsRows) {
  Request request = makeRequest("r1", "c");
  request.body.mode = "urlencoded";
  request.body.urlencoded = std::vector<KeyValueRow>{{"u1", "a", "1", true}, {"u2", "b", "2", false}};
  startWith(request);
  EXPECT_EQ(editor().bodyMode(), "form-data");
  EXPECT_EQ(editor().formData()->count(), 3);  // two rows and the empty one
  editor().setEditorTab("body");
  EXPECT_EQ(draft().body.mode, "form-data");
  EXPECT_FALSE(dirty());  // opening it is no edit
  ASSERT_TRUE(draft().body.formData);
  ASSERT_EQ(draft().body.formData->size(), 2u);
  // The enabled flag of each urlencoded row is carried into the form-data rows.
  EXPECT_FALSE((*draft().body.formData)[1].enabled);
}

TEST_F(RequestEditorTest, ARawBodyWithoutALanguageIsOfferedBeautifyAsJson) {
  Request request = makeRequest("r1", "c");
  request.body.mode = "raw";
  request.body.rawLanguage.clear();
  // With the language cleared, the editor reports the raw body as JSON, so beautify is offered
  // even though this text is not a whole JSON document.
  request.body.raw = "  \"a\": 1";
  startWith(request);
  EXPECT_EQ(editor().rawLanguage(), "json");
  EXPECT_TRUE(editor().beautifyEnabled());
}

TEST_F(RequestEditorTest, CollectionAuthTakesTheRequestsAuthUnlessItInherits) {
  Request request = makeRequest("r1", "c");
  request.auth = authOfType("bearer");
  request.auth.bearerToken = "{{token}}";
  startWith(request);
  EXPECT_TRUE(editor().collectionLoaded());
  // Copies the request's bearer auth into the stored collection, placeholder token included,
  // without resolving it.
  editor().editCollectionAuth();
  ASSERT_TRUE(storedCollection("c"));
  EXPECT_EQ(storedCollection("c")->auth.type, "bearer");
  EXPECT_EQ(storedCollection("c")->auth.bearerToken.value_or(""), "{{token}}");

  editor().setAuthType("inherit");
  EXPECT_EQ(editor().inheritedAuthText(), "Inherits bearer from the collection.");
  editor().editCollectionAuth();  // an inheriting request leaves the collection's own auth
  EXPECT_EQ(storedCollection("c")->auth.type, "bearer");
  EXPECT_EQ(draft().auth.bearerToken.value_or(""), "{{token}}");  // switching type kept the fields
}

TEST_F(RequestEditorTest, TheTimeoutTextStaysWithItsTabAndOnlyValidValuesAreStored) {
  startWith(makeRequest("r1", "c"));
  ASSERT_TRUE(seed().upsertRequest(makeRequest("r2", "c")).ok());
  // r2 is stored and also pushed into the in-memory data, so openRequest finds it without a
  // reload.
  data().requests.push_back(makeRequest("r2", "c"));
  editor().setTimeoutText("250");
  EXPECT_EQ(draft().settings.timeoutMs, 250);
  // A fractional value is refused: the text stays as typed with an error, and the stored timeout
  // keeps its last valid value of 250.
  editor().setTimeoutText("2.5");
  EXPECT_EQ(editor().timeoutError(), "Use a whole number of milliseconds");
  EXPECT_EQ(draft().settings.timeoutMs, 250);
  EXPECT_EQ(editor().timeoutText(), "2.5");
  tabs().openRequest("r2");
  // The timeout text belongs to its tab: r2 shows its own default rather than the "2.5" left
  // behind in r1.
  EXPECT_EQ(editor().timeoutText(), QString::number(DEFAULT_TIMEOUT_MS));
  EXPECT_TRUE(editor().timeoutError().isEmpty());
}

TEST_F(RequestEditorTest, TheJsonCheckAnswersAfterTheLastChangeAndDropsStaleAnswers) {
  Request request = makeRequest("r1", "c");
  request.body.mode = "raw";
  request.body.raw = "{}";
  startWith(request);
  QSignalSpy problems(&editor(), &RequestEditor::jsonProblemChanged);
  // Two edits in quick succession: only the last text is checked, so the first one never produces
  // a signal.
  editor().setRawText("{\"a\": [1,}");
  editor().setRawText("{\"a\": [1,");
  ASSERT_TRUE(test::waitUntil([&] { return !editor().jsonProblem().isEmpty(); }));
  // The text {"a": [1, is 9 characters, so the problem is reported at column 10, just past its
  // end.
  EXPECT_EQ(editor().jsonProblem(), "Line 1, column 10: JSON ends too early");
  EXPECT_EQ(editor().jsonProblemLine(), 1);
  EXPECT_EQ(problems.count(), 1);  // the first text was replaced before its check ran

  // A {{userId}} placeholder standing as a value is not reported as a problem.
  editor().setRawText("{\"id\": {{userId}}}");
  ASSERT_TRUE(test::waitUntil([&] { return editor().jsonProblem().isEmpty(); }));
  editor().setRawLanguage("text");  // only JSON bodies are checked
  editor().setRawText("{");
  // Waits twice the check delay, long enough for a check to have answered if one had been
  // scheduled.
  QTest::qWait(2 * RequestEditor::kJsonCheckDelayMs);
  EXPECT_TRUE(editor().jsonProblem().isEmpty());
}

}  // namespace
}  // namespace vexlo::core::editor
