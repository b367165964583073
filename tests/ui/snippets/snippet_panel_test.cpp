// The "Code snippet" panel through the real QML offscreen, driven with mouse and keys: the editor's
// Code toggle, the snippet following the draft, the target list and its storage, the settings
// dialog (the digits-only indentation field included), copying and the empty state.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include "core/db/repository.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"
#include "interop/snippets/snippet_model.h"
#include "interop/snippets/targets.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"
#include "ui/controls/clipboard.h"

namespace vexlo::ui {
namespace {

using namespace vexlo::core::records;
using vexlo::core::Json;
namespace snippets = interop::snippets;

class SnippetPanelTest : public test::MainWindowFixture {
 protected:
  // A collection with bearer auth and one inheriting POST request with a JSON body.
  void seed() {
    auto repository = core::db::Repository::forConnection();
    Collection collection;
    collection.id = "c1";
    collection.name = "Shop";
    collection.auth = authOfType("bearer");
    collection.auth.bearerToken = "{{token}}";
    collection.createdAt = collection.updatedAt = nowIso();
    ASSERT_TRUE(repository->upsertCollection(collection).ok());
    request_ = newRequestRecord(Json{{"collectionId", "c1"},
                                     {"name", "Create"},
                                     {"method", "POST"},
                                     {"url", "{{baseUrl}}/users"},
                                     {"headers", {{{"key", "X-Off"}, {"value", "1"}, {"enabled", false}}}},
                                     {"body", {{"mode", "raw"}, {"raw", "{\"name\": \"Ann\"}"}}}});
    ASSERT_TRUE(repository->upsertRequest(request_).ok());
  }
  void openRequest() {
    openMain();
    activate();
    app()->tabs()->openRequest(QString::fromStdString(request_.id));
    waitForEditor();
  }
  QObject* snippetView() {
    QQuickItem* panel = item("snippetPanel");
    return panel ? panel->findChild<QObject*>(QStringLiteral("snippetView")) : nullptr;
  }
  QString snippetText() {
    QObject* view = snippetView();
    return view ? view->property("text").toString() : QString();
  }
  // What the panel must show for the active draft under the stored choice.
  QString expectedSnippet(const std::string& target) {
    const Request& draft = *app()->tabs()->activeDraft();
    const snippets::SnippetRequest model =
        snippets::buildSnippetRequest(draft, app()->data()->findCollection("c1")->auth);
    const snippets::SnippetSettings settings = snippets::loadSettings(core::LocalStorage::instance(), target);
    return QString::fromStdString(*snippets::generateSnippet(target, model, settings));
  }
  bool showsSnippet(const QString& expected) {
    return test::waitUntil([&] { return snippetText() == expected; });
  }
  void clickWhenShown(const QString& name) {
    ASSERT_TRUE(test::waitUntil([&] { return shown(name); })) << name.toStdString();
    click(name);
  }
  Json storedSettings() {
    return parseJsonText(core::LocalStorage::instance().getItem(snippets::kSettingsStorageKey, "{}").toStdString());
  }

  Request request_;
};

TEST_F(SnippetPanelTest, CodeToggleOpensThePanelWhichFollowsTheDraft) {
  seed();
  openRequest();
  QQuickItem* toggle = item("codeToggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->property("label").toString(), "Code snippet");
  EXPECT_FALSE(toggle->property("checked").toBool());
  click(toggle);
  EXPECT_TRUE(toggle->property("checked").toBool());
  ASSERT_TRUE(test::waitUntil([&] { return shown("snippetPanel"); }));

  // The default target; the collection's bearer on an inheriting draft; placeholders as typed.
  EXPECT_EQ(snippetView()->property("targetLabel").toString(), "JavaScript - Fetch");
  ASSERT_TRUE(showsSnippet(expectedSnippet("javascript-fetch"))) << snippetText().toStdString();
  EXPECT_TRUE(snippetText().contains("\"Authorization\": \"Bearer {{token}}\""));
  EXPECT_TRUE(snippetText().contains("{{baseUrl}}/users"));
  EXPECT_FALSE(snippetText().contains("X-Off"));

  // One row per line, numbered from 1, keywords in the theme's keyword colour.
  settle();
  QQuickItem* first = item("snippetLine:1");
  ASSERT_NE(first, nullptr);
  const QString markup = first->property("markup").toString();
  const QColor keyword = snippetView()->property("keywordColour").value<QColor>();
  EXPECT_TRUE(keyword.isValid());
  EXPECT_TRUE(markup.startsWith("<font color=\"" + keyword.name() + "\">const</font>&nbsp;response"))
      << markup.toStdString();
  EXPECT_NE(item("snippetLine:" + QString::number(snippetText().count('\n') + 1)), nullptr);
  saveShot("snippet-panel");

  // Typing in the URL field regenerates the snippet.
  click(test::findItem(item("urlField"), "fieldEditor"));
  key(Qt::Key_End);
  type("/7");
  EXPECT_TRUE(showsSnippet(expectedSnippet("javascript-fetch")));
  EXPECT_TRUE(snippetText().contains("{{baseUrl}}/users/7"));

  // The toggle closes the panel again.
  click(toggle);
  EXPECT_FALSE(toggle->property("checked").toBool());
  EXPECT_FALSE(app()->frame()->envEditorOpen());
}

TEST_F(SnippetPanelTest, TargetListStoresTheChoiceAndSettingsApplyAtOnce) {
  seed();
  core::LocalStorage::instance().setItem(snippets::kTargetStorageKey, "no-such-target");
  openRequest();
  click("codeToggle");
  ASSERT_TRUE(test::waitUntil([&] { return shown("snippetTarget"); }));
  EXPECT_EQ(snippetView()->property("targetLabel").toString(), "JavaScript - Fetch");

  click("snippetTarget");
  clickWhenShown("snippetTarget:curl");
  EXPECT_EQ(core::LocalStorage::instance().getItem(snippets::kTargetStorageKey, ""), "curl");
  ASSERT_TRUE(showsSnippet(expectedSnippet("curl")));
  EXPECT_TRUE(snippetText().startsWith("curl \\\n  --request \\\n  POST"));

  click("snippetSettingsButton");
  ASSERT_TRUE(test::waitUntil([&] { return shown("snippetSettings"); }));
  EXPECT_EQ(item("dialogTitle")->property("text").toString(), "Settings for curl - curl");
  EXPECT_EQ(item("dialogClose")->property("label").toString(), "Close settings");
  saveShot("snippet-settings");

  // Follow redirects off: no --location; a 400 ms timeout: --max-time 1.
  click("switch:followRedirect");
  EXPECT_TRUE(test::waitUntil([&] { return !snippetText().contains("--location"); }));
  click("requestTimeoutField");
  key(Qt::Key_A, Qt::ControlModifier);
  type("400");
  key(Qt::Key_Return);
  EXPECT_TRUE(test::waitUntil([&] { return snippetText().endsWith("--max-time \\\n  1"); }))
      << snippetText().toStdString();
  EXPECT_EQ(storedSettings()["curl"]["followRedirect"], false);
  EXPECT_EQ(storedSettings()["curl"]["requestTimeout"], 400);

  // The indentation field: digits only, 0 stays 0 under Backspace, Delete and "0", a digit
  // replaces it, at most 16.
  QQuickItem* indent = item("indentCountField");
  click(indent);
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Backspace);
  EXPECT_EQ(indent->property("text").toString(), "0");
  for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_0}) {
    key(k);
    EXPECT_EQ(indent->property("text").toString(), "0");
  }
  EXPECT_EQ(storedSettings()["curl"]["indentCount"], 0);
  type("4");
  EXPECT_EQ(indent->property("text").toString(), "4");
  type("x");
  EXPECT_EQ(indent->property("text").toString(), "4");
  EXPECT_TRUE(showsSnippet(expectedSnippet("curl")));
  EXPECT_TRUE(snippetText().startsWith("curl \\\n    --request \\\n    POST")) << snippetText().toStdString();
  type("9");
  EXPECT_EQ(indent->property("text").toString(), "16");
  EXPECT_EQ(storedSettings()["curl"]["indentCount"], 16);

  // Tab as the indent character.
  click("indentType:Tab");
  EXPECT_EQ(storedSettings()["curl"]["indentType"], "Tab");
  EXPECT_TRUE(showsSnippet(expectedSnippet("curl")));

  // Escape closes the dialog; another target keeps its own settings.
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("snippetSettings"));
  click("snippetTarget");
  clickWhenShown("snippetTarget:http");
  EXPECT_EQ(snippetView()->property("indentCount").toInt(), 2);
  EXPECT_TRUE(showsSnippet(expectedSnippet("http")));
}

TEST_F(SnippetPanelTest, CopyPutsTheSnippetOnTheClipboardAndShowsCopied) {
  seed();
  openRequest();
  click("codeToggle");
  ASSERT_TRUE(showsSnippet(expectedSnippet("javascript-fetch")));
  Clipboard::copy("before");
  QQuickItem* copyButton = item("copySnippetButton");
  EXPECT_EQ(copyButton->property("tip").toString(), "Copy snippet");
  click(copyButton);
  EXPECT_EQ(Clipboard::text(), snippetText());
  EXPECT_EQ(copyButton->property("icon").toString(), "check");
  EXPECT_EQ(copyButton->property("tip").toString(), "Copied");
  // The check mark goes back by itself.
  EXPECT_TRUE(
      test::waitUntil([&] { return copyButton->property("icon").toString() == "copy"; }, std::chrono::seconds(10)));
  EXPECT_EQ(copyButton->property("tip").toString(), "Copy snippet");
}

TEST_F(SnippetPanelTest, WithoutAnOpenRequestThePanelSaysSo) {
  openMain();
  activate();
  // The status bar's variables toggle opens the right sidebar; its "Code snippet" tab shows the panel.
  click("toggleVariablesPanel");
  clickWhenShown("rightSidebarTab:code");
  ASSERT_TRUE(test::waitUntil([&] { return shown("snippetEmpty"); }));
  EXPECT_EQ(item("snippetEmpty")->property("text").toString(), "Open a request to generate a code snippet.");
  EXPECT_FALSE(shown("snippetCode"));
}

}  // namespace
}  // namespace vexlo::ui
