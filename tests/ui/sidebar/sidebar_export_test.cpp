// The row menus' "Export collection" (collections and folders, through the save dialog) and "Copy"
// (a request as cURL), driven through the real QML offscreen.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "core/app_state/app_state.h"
#include "interop/export/postman_export.h"
#include "interop/snippets/copy_curl.h"
#include "support/main_window_fixture.h"
#include "support/quick_items.h"
#include "support/test_env.h"
#include "ui/controls/clipboard.h"

namespace vexlo::ui {
namespace {

namespace collection_export = interop::collection_export;

// Each test gets the main window with a collection "My API: beta/2", its folder "Users" holding
// "List users", and a top-level request "Ping".
class SidebarExportTest : public test::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(dir_.isValid());
    // The save dialog starts in the downloads folder, else the home folder: here the test's own.
    home_ = qgetenv("HOME");
    // HOME points into the temporary folder before the window opens, so the save dialog's starting
    // folder is the test's own. It is restored in TearDown.
    qputenv("HOME", dir_.path().toLocal8Bit());
    openMain();
    activate();
    ASSERT_TRUE(test::waitUntil([this] { return item("sidebarContent") != nullptr; }));

    // "My API: beta/2" holding the folder "Users" (with one request) and a top-level request.
    core::tree::TreeStore* tree = app()->tree();
    collectionId_ = tree->createCollection();
    // createCollection starts an inline rename; clearing the renaming id ends it before the name
    // is set in code.
    tree->setRenamingCollectionId("");
    tree->renameCollection(collectionId_, QStringLiteral("My API: beta/2"));
    folderId_ = tree->createFolder(collectionId_, QString());
    tree->renameFolder(folderId_, QStringLiteral("Users"));
    tree->renameRequest(tree->createRequest(collectionId_, folderId_), QStringLiteral("List users"));
    // An empty folder id places "Ping" at the collection's top level, beside "Users".
    requestId_ = tree->createRequest(collectionId_, QString());
    tree->renameRequest(requestId_, QStringLiteral("Ping"));
    core::records::Request* ping = app()->data()->findRequest(requestId_.toStdString());
    ping->method = "POST";
    ping->url = "https://example.com/ping?x=1";
    // The header value contains an apostrophe, which exercises shell quoting in the copied cURL
    // command.
    ping->headers = {{"h1", "X-Note", "it's on", true}};
    settle();
  }

  void TearDown() override {
    qputenv("HOME", home_);
    MainWindowFixture::TearDown();
  }

  // The tree's rows are made asynchronously: waits until the row is there.
  QQuickItem* row(const QString& kind, const QString& name) {
    return settledItem(item("sidebarTree"), kind + "Row:" + name);
  }
  void clickWhenShown(const QString& name) {
    ASSERT_TRUE(test::waitUntil([&] { return shown(name); })) << name.toStdString();
    click(name);
  }
  QObject* exportDialog() { return view->rootObject()->findChild<QObject*>(QStringLiteral("exportDialog")); }
  std::string readAll(const QString& path) {
    QFile file(path);
    // A missing file reads as "<missing>", which fails any comparison with a readable value
    // instead of an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
  }
  collection_export::Records records() { return {app()->data()->folders, app()->data()->requests}; }
  const core::records::Collection& collection() { return *app()->data()->findCollection(collectionId_.toStdString()); }
  core::app_state::Toast lastToast() {
    const std::vector<core::app_state::Toast> toasts = app()->toasts()->toasts();
    // With no toasts, a default Toast is returned, so the checks fail on its fields instead of
    // touching an empty vector.
    return toasts.empty() ? core::app_state::Toast{} : toasts.back();
  }

  QTemporaryDir dir_;
  QByteArray home_;
  QString collectionId_, folderId_, requestId_;
};

TEST_F(SidebarExportTest, CollectionMenuExportsThroughTheSaveDialogAndTellsTheName) {
  QQuickItem* collectionRow = row("collection", "My API: beta/2");
  ASSERT_NE(collectionRow, nullptr);
  click(test::findItem(collectionRow, "moreButton"));
  ASSERT_TRUE(test::waitUntil([&] { return shown("menuItem:export"); }));
  EXPECT_EQ(item("menuItem:export")->property("text").toString(), "Export collection");
  click("menuItem:export");

  QObject* dialog = exportDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(test::waitUntil([&] { return dialog->property("visible").toBool(); }));
  // The offered name, in the downloads folder.
  EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), "My-API-beta2.postman_collection.json");
  EXPECT_EQ(dialog->property("fileMode").toInt(), 2);  // FileDialog.SaveFile
  EXPECT_EQ(dialog->property("nameFilters").toStringList(), QStringList{QStringLiteral("Postman collection (*.json)")});

  EXPECT_EQ(dialog->property("selectedFile").toUrl().toLocalFile(),
            dir_.filePath(QStringLiteral("My-API-beta2.postman_collection.json")));
  acceptFileDialog();
  const QString path = dir_.filePath(QStringLiteral("My-API-beta2.postman_collection.json"));
  // The expected text comes from the same exporter over the current records, so the saved file is
  // compared byte for byte.
  core::Result<collection_export::ExportFile> expected = collection_export::exportCollection(collection(), records());
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(readAll(path), expected->text);
  const core::app_state::Toast toast = lastToast();
  EXPECT_EQ(toast.kind, "success");
  EXPECT_EQ(toast.message, "Downloaded My-API-beta2.postman_collection.json");
  // A success toast stays for 4000 ms.
  EXPECT_EQ(core::app_state::ToastList::durationFor(toast), 4000);
}

TEST_F(SidebarExportTest, FolderMenuAtThePointerExportsTheFolderAlone) {
  QQuickItem* folderRow = row("folder", "Users");
  ASSERT_NE(folderRow, nullptr);
  // A right-click opens the row menu at the pointer rather than beside the more button.
  click(folderRow, Qt::RightButton);
  clickWhenShown("menuItem:export");
  QObject* dialog = exportDialog();
  ASSERT_TRUE(test::waitUntil([&] { return dialog->property("visible").toBool(); }));
  // A folder's offered name joins the collection and folder names.
  EXPECT_EQ(dialog->property("selectedFile").toUrl().fileName(), "My-API-beta2-Users.postman_collection.json");

  // A name changed in the dialog is the one saved and told, with ".json" added when it has none.
  ASSERT_TRUE(test::waitUntil([&] { return shown("fileNameTextField"); }));
  click("fileNameTextField");
  // Ctrl+A selects the offered name, so the typed text replaces it completely.
  key(Qt::Key_A, Qt::ControlModifier);
  type("users");
  acceptFileDialog();
  const QString path = dir_.filePath(QStringLiteral("users.json"));
  // Parsing without exceptions yields a non-object for a missing or broken file. The assert then
  // prints the folder's files and the last toast message.
  const core::Json document = core::Json::parse(readAll(path), nullptr, false);
  ASSERT_TRUE(document.is_object()) << QDir(dir_.path()).entryList(QDir::Files).join(", ").toStdString() << " / "
                                    << lastToast().message.toStdString();
  EXPECT_EQ(document["info"]["name"], "Users");
  EXPECT_EQ(document["info"]["description"], "Exported from “My API: beta/2”");
  ASSERT_EQ(document["item"].size(), 1u);
  EXPECT_EQ(document["item"][0]["name"], "List users");
  EXPECT_EQ(lastToast().message, "Downloaded users.json");
  // No file was written under the bare typed name.
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("users"))));
}

TEST_F(SidebarExportTest, RequestMenuCopiesTheCurlCommand) {
  // The clipboard is seeded first so that a copy that never happens cannot pass on a stale value.
  Clipboard::copy(QStringLiteral("before"));
  QQuickItem* requestRow = row("request", "Ping");
  ASSERT_NE(requestRow, nullptr);
  click(test::findItem(requestRow, "moreButton"));
  ASSERT_TRUE(test::waitUntil([&] { return shown("menuItem:copy"); }));
  EXPECT_EQ(item("menuItem:copy")->property("text").toString(), "Copy");
  click("menuItem:copy");
  const std::string expected = interop::snippets::copyAsCurl(*app()->data()->findRequest(requestId_.toStdString()));
  // Each argument sits on its own continued line. The apostrophe is closed, escaped and reopened
  // as '\'' inside single quotes.
  EXPECT_EQ(expected,
            "curl \\\n  -X \\\n  POST \\\n  https://example.com/ping?x=1 \\\n  -H \\\n  'X-Note: it'\\''s on'");
  EXPECT_EQ(Clipboard::text().toStdString(), expected);
  EXPECT_EQ(lastToast().kind, "success");
  EXPECT_EQ(lastToast().message, "Copied as cURL");
}

}  // namespace
}  // namespace vexlo::ui
