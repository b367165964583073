// The variables panel, the paste dialog, the environment switcher and the welcome screen offscreen
// with the real QML, driven by mouse and keys; what they store is read back from the database file.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QtTest/QTest>

#include <string>
#include <vector>

#include "core/app_paths.h"
#include "core/db/repository.h"
#include "core/environments/environment_switcher.h"
#include "core/records/ids.h"
#include "support/await_task.h"
#include "support/main_window_fixture.h"
#include "support/test_env.h"

namespace vexlo::ui {
namespace {

using namespace vexlo::core::records;

// Flattens variables into "key=value" strings in their stored order, so a whole list can be
// checked with one EXPECT_EQ; the secret and enabled flags are left out, and an empty list gives
// an empty vector.
std::vector<std::string> keyValues(const std::vector<Variable>& variables) {
  std::vector<std::string> out;
  for (const Variable& v : variables) out.push_back(v.key + "=" + v.value);
  return out;
}

// Each test starts with the main window open and active. Stored state is read back through a
// separate repository on the database file, not through the app's in-memory data, so a check
// passes only once a save has reached disk.
class VariablesUiTest : public test::MainWindowFixture {
 protected:
  // The base SetUp runs before openMain and activate. No collection or environment is seeded here,
  // so the welcome-screen tests see an empty database.
  void SetUp() override {
    MainWindowFixture::SetUp();
    openMain();
    activate();
  }

  // Opens a new repository on the path resolved from the "sqlite:zantro.db" connection string on
  // every call. Each read therefore sees the file's current contents. The returned pointer is a
  // temporary in stored() and is destroyed at the end of that expression.
  std::unique_ptr<core::db::Repository> repo() {
    return core::db::Repository::forFile(core::paths::sqliteConnectionPath("sqlite:zantro.db").toStdString());
  }
  // Unwraps the repository result into an optional. nullopt means no environment with that id is
  // stored, which the deletion checks use.
  std::optional<Environment> stored(const std::string& id) { return repo()->environments().get(id).value(); }

  // A collection, selected, with these stored environments (the last one active).
  std::vector<std::string> seed(const std::vector<std::pair<std::string, std::vector<Variable>>>& environments) {
    // Clearing the renaming id keeps the new collection out of rename mode before the panel is
    // used.
    app()->tree()->createCollection();
    app()->tree()->setRenamingCollectionId("");
    std::vector<std::string> ids;
    for (const auto& [name, variables] : environments) {
      // Every environment is created, edited and saved before the next one starts. The returned
      // ids follow the input order, so ids[2] in the switcher test is "Prod", the last one saved.
      const std::string id = app()->variables()->createEnvironment().toStdString();
      Environment environment = *app()->data()->findEnvironment(id);
      environment.name = name;
      environment.variables = variables;
      EXPECT_TRUE(test::awaitTask(app()->variables()->saveEnvironment(environment)).ok());
      // Ends the "being created" state so the environment counts as committed. In the creating
      // test, Escape deletes an environment that is still being created.
      app()->variables()->clearCreatingEnvironment();
      ids.push_back(id);
    }
    // Closes the environment editor so each test opens the panel itself with "toggleVariables";
    // settle lets the QML catch up before the ids are returned.
    app()->frame()->setEnvEditorOpen(false);
    settle();
    return ids;
  }

  // Popups and list entries appear asynchronously, so this waits for the item to show before
  // clicking. A failed ASSERT inside this void helper only returns from the helper; the calling
  // test keeps running.
  void clickWhenShown(const QString& name) {
    ASSERT_TRUE(test::waitUntil([&] { return shown(name); })) << name.toStdString();
    click(name);
  }
};

TEST_F(VariablesUiTest, ValuesTypedIntoThePanelAreStoredAndSecretsMasked) {
  const std::string id = seed({{"Dev", {}}}).front();
  click("toggleVariables");
  clickWhenShown("envKey:0");
  // Typed braces are stripped from the key, and filling the only row adds an empty trailing row.
  type("{host}");
  EXPECT_EQ(item("envKey:0")->property("text").toString(), "host");  // braces are dropped as typed
  ASSERT_TRUE(shown("envKey:1"));                                    // a new trailing row
  click("envValue:0");

  // A focused value grows into a multi-line editor.
  EXPECT_GE(item("envValueBox:0")->height(), 56);
  // Return inside the grown value editor inserts a line break instead of committing, which gives
  // the stored value "api.test\ntwo".
  type("api.test");
  key(Qt::Key_Return);
  type("two");
  EXPECT_LE(item("envValueBox:0")->height(), 220);
  // Saving is asynchronous, so the test polls the file until the variable appears.
  ASSERT_TRUE(test::waitUntil([&] { return !stored(id)->variables.empty(); }));
  EXPECT_EQ(keyValues(stored(id)->variables), std::vector<std::string>{"host=api.test\ntwo"});

  // Marked secret: masked once the field loses the keyboard, and the value leaves the database.
  click("envSecret:0");
  // Clicking the name field takes focus from the value, and only then is the secret value masked
  // and the box shrunk back to one line.
  click("environmentNameField");
  EXPECT_TRUE(shown("envMask:0"));
  EXPECT_EQ(item("envValueBox:0")->height(), item("envKey:0")->height());  // one line again
  ASSERT_TRUE(test::waitUntil([&] { return stored(id)->variables.front().secret; }));
  // A secret's value is stored empty in the database even though the panel still holds it.
  EXPECT_EQ(stored(id)->variables.front().value, "");
  saveShot("variables-panel-dark");
  // The theme toggle between the two screenshots captures the same panel in dark and light.
  app()->frame()->toggleTheme();
  settle();
  saveShot("variables-panel-light");
}

TEST_F(VariablesUiTest, CreatingIsCommittedByAPressOutsideAndCancelledByEscape) {
  // Starts with a collection but no environments, so the panel offers "createEnvironmentButton".
  seed({});
  click("toggleVariables");
  clickWhenShown("createEnvironmentButton");
  ASSERT_FALSE(app()->variables()->creatingEnvironmentId().isEmpty());
  const std::string first = app()->variables()->creatingEnvironmentId().toStdString();
  EXPECT_TRUE(shown("creatingFooter"));
  EXPECT_EQ(focusName(), "environmentNameField");  // ready for the name
  type("QA");
  saveShot("variables-creating");
  // A press on the empty request pane, outside the panel, commits the environment being created
  // under the typed name "QA".
  click("emptyRequestPane");
  ASSERT_TRUE(test::waitUntil([&] { return app()->variables()->creatingEnvironmentId().isEmpty(); }));
  ASSERT_TRUE(test::waitUntil([&] { return stored(first) && stored(first)->name == "QA"; }));
  EXPECT_FALSE(shown("creatingFooter"));

  // The switcher's "Add environment" starts another; Escape in the panel deletes it.
  click("environmentTrigger");
  clickWhenShown("addEnvironment");
  const std::string second = app()->variables()->creatingEnvironmentId().toStdString();
  ASSERT_FALSE(second.empty());
  ASSERT_TRUE(test::waitUntil([&] { return focusName() == "environmentNameField"; }));
  // Escape while creating removes the new environment from memory and from the file, but leaves
  // the editor open.
  key(Qt::Key_Escape);
  EXPECT_EQ(app()->data()->findEnvironment(second), nullptr);
  EXPECT_FALSE(stored(second).has_value());
  EXPECT_TRUE(app()->frame()->envEditorOpen());
  // With nothing being created, Escape closes the panel.
  click("environmentNameField");
  key(Qt::Key_Escape);
  EXPECT_FALSE(app()->frame()->envEditorOpen());
}

TEST_F(VariablesUiTest, TheSwitcherIsDrivenByTheKeyboard) {
  // The last seeded environment, "Prod", ends up active, so the trigger shows it.
  const std::vector<std::string> ids = seed({{"Dev", {}}, {"Staging", {}}, {"Prod", {}}});
  QQuickItem* trigger = item("environmentTrigger");
  ASSERT_TRUE(shown("environmentTrigger"));
  EXPECT_EQ(item("environmentTriggerText")->property("text").toString(), "Prod");

  click(trigger);
  ASSERT_TRUE(test::waitUntil([&] { return shown("environmentSearch"); }));
  EXPECT_EQ(focusName(), "environmentSearch");
  // The list sits 6 px below the trigger, at least 280 px wide, inside the window.
  const QRectF list = sceneRect(item("environmentList"));
  EXPECT_NEAR(list.top(), sceneRect(trigger).bottom() + 6, 1);
  EXPECT_GE(list.width(), 280);
  // The list's right edge must keep an 8 px margin from the window edge, with half a pixel of
  // tolerance for rounding.
  EXPECT_LE(list.right(), view->width() - 8 + 0.5);
  saveShot("environment-switcher");

  type("zzz");
  EXPECT_TRUE(shown("noMatchingEnvironments"));
  // "zzz" matches nothing, so Return has nothing highlighted to pick and "Prod" stays active.
  key(Qt::Key_Return);  // the active one is filtered out: nothing is highlighted, nothing picked
  EXPECT_EQ(app()->variables()->activeEnvironmentId().toStdString(), ids[2]);
  key(Qt::Key_Escape);
  EXPECT_FALSE(shown("environmentSearch"));
  EXPECT_EQ(focusName(), "environmentTrigger");

  // Down on the closed trigger opens it; Up from the active entry, then Enter.
  key(Qt::Key_Down);
  ASSERT_TRUE(test::waitUntil([&] { return shown("environmentSearch"); }));
  EXPECT_EQ(app()->variablesPanel()->switcher()->search(), "");
  // The highlight starts on the active "Prod" (index 2); two presses of Up move it to "Dev" (index
  // 0), which Return then picks.
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  key(Qt::Key_Return);
  EXPECT_EQ(app()->variables()->activeEnvironmentId().toStdString(), ids[0]);
  EXPECT_FALSE(shown("environmentSearch"));

  // Searching highlights the first match.
  key(Qt::Key_Down);
  // Only "Staging" contains "ag", so it is the first match and the keypad Enter picks ids[1].
  type("ag");
  key(Qt::Key_Enter);
  EXPECT_EQ(app()->variables()->activeEnvironmentId().toStdString(), ids[1]);

  // "No environment" by the mouse; the trigger then warns.
  click(trigger);
  // Picking "No environment" leaves the active id empty, and the trigger text then reads "No
  // environment".
  clickWhenShown("environmentEntry:No environment");
  EXPECT_TRUE(app()->variables()->activeEnvironmentId().isEmpty());
  EXPECT_EQ(item("environmentTriggerText")->property("text").toString(), "No environment");

  // Deleting from the list asks first.
  click(trigger);
  // The delete icon only asks for confirmation; the environment goes from memory and the file
  // after "deleteEnvironmentConfirm" is clicked.
  clickWhenShown("deleteEnvironment:Dev");
  clickWhenShown("deleteEnvironmentConfirm");
  EXPECT_EQ(app()->data()->findEnvironment(ids[0]), nullptr);
  EXPECT_FALSE(stored(ids[0]).has_value());
}

TEST_F(VariablesUiTest, PastedLinesReplaceTheActiveEnvironmentsVariables) {
  const std::string id =
      seed({{"Dev", {{newId(), "old", "1", false, true}, {newId(), "b", "2", false, true}}}}).front();
  click("toggleVariables");
  clickWhenShown("pasteVariablesAction");
  ASSERT_TRUE(test::waitUntil([&] { return focusName() == "pasteText"; }));
  // Apply stays disabled while the text is empty, because nothing has been parsed yet.
  EXPECT_FALSE(item("pasteApply")->isEnabled());  // nothing parses yet
  type("a=1");
  EXPECT_EQ(item("pastePreview")->property("text").toString(), "1 variable ready");
  // Replace mode discards the existing variables, which leaves only a=1 in storage.
  click("choice:replace");
  saveShot("paste-dialog");
  click("pasteApply");
  ASSERT_TRUE(test::waitUntil([&] { return !shown("pasteText"); }));
  EXPECT_EQ(keyValues(stored(id)->variables), std::vector<std::string>{"a=1"});
  EXPECT_TRUE(shown("envKey:1"));
  // The table has one variable row plus the trailing empty row, so row index 2 must not exist.
  EXPECT_FALSE(shown("envKey:2"));  // the table shows "a" and the trailing row

  // Ctrl+Enter applies too, merging by default.
  clickWhenShown("pasteVariablesAction");
  ASSERT_TRUE(test::waitUntil([&] { return focusName() == "pasteText"; }));
  type("b=2");
  // Without the replace choice the paste merges, so b=2 is appended after a=1 in order.
  key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(test::waitUntil([&] { return !shown("pasteText"); }));
  EXPECT_EQ(keyValues(stored(id)->variables), (std::vector<std::string>{"a=1", "b=2"}));
}

TEST_F(VariablesUiTest, WelcomeActionsOpenTheImportDialogAndCreateACollection) {
  // The fixture seeds nothing, so the welcome screen takes the place of the empty request pane.
  ASSERT_TRUE(test::waitUntil([&] { return shown("welcomeScreen"); }));
  EXPECT_FALSE(shown("emptyRequestPane"));
  EXPECT_EQ(item("welcomeTitle")->property("text").toString(), "Welcome to Vexlo");
  saveShot("welcome-dark");
  struct Case {
    QString action;
    QString tab;
  };
  // Each welcome action must open the import dialog on its own tab. The dialog is closed and the
  // UI settled before the next case, so every case starts from a closed dialog.
  for (const Case& c : {Case{"welcomeAction:import", "curl"}, Case{"welcomeAction:swagger", "swagger"}}) {
    click(c.action);
    EXPECT_TRUE(app()->imports()->importOpen());
    EXPECT_EQ(app()->imports()->importTab(), c.tab);
    app()->imports()->setImportOpen(false);
    settle();
  }
  // Creating a collection from the welcome screen adds exactly one collection and replaces the
  // welcome screen with the empty request pane.
  click("welcomeAction:newCollection");
  EXPECT_EQ(app()->data()->collections.size(), 1u);
  EXPECT_FALSE(shown("welcomeScreen"));
  EXPECT_TRUE(shown("emptyRequestPane"));
}

TEST_F(VariablesUiTest, AnEmptySharedWorkspaceExplainsItselfByRole) {
  ASSERT_TRUE(test::waitUntil([&] { return shown("welcomeScreen"); }));
  auto* data = app()->data();
  data->signedIn = true;
  // "Team <A>" checks that the workspace name is HTML-escaped as &lt;A&gt; inside the rich-text
  // messages.
  data->currentWorkspace = Workspace{"team", "Team <A>", false, std::string("owner-1"), "2026-01-01T00:00:00.000Z"};
  struct Case {
    QString role;
    QString title;
    QString text;
    std::vector<QString> actions;
    bool note;
  };
  const std::vector<Case> cases = {
      {"member",
       "No collections in this workspace",
       "Collections saved under <b>Personal</b> only show there. To share with the team, create or import while "
       "<b>Team &lt;A&gt;</b> is selected in the title bar.",
       {"welcomeAction:import", "welcomeAction:newCollection"},
       false},
      {"viewer",
       "Nothing to open yet",
       "<b>Team &lt;A&gt;</b> does not have shared collections yet. You can send requests once they appear in the "
       "sidebar.",
       {},
       true},
  };
  for (const Case& c : cases) {
    // Labels any failure in this pass with the role being checked.
    SCOPED_TRACE(c.role.toStdString());
    data->currentRole = c.role;
    // The role is set on the data object directly, so the change signal is emitted by hand before
    // the screen is checked.
    Q_EMIT data->roleChanged();
    settle();
    EXPECT_EQ(item("welcomeTitle")->property("text").toString(), c.title);
    EXPECT_EQ(item("welcomeText")->property("text").toString(), c.text);
    EXPECT_FALSE(shown("welcomeLogo"));
    EXPECT_EQ(shown("welcomeNote"), c.note);
    EXPECT_FALSE(shown("welcomeAction:swagger"));
    // Members get the import and new-collection actions; viewers get none, and the Swagger action
    // is hidden for both roles.
    for (const QString& action : c.actions) EXPECT_TRUE(shown(action)) << action.toStdString();
  }
  saveShot("welcome-viewer");
  // The viewer's note names the workspace too.
  EXPECT_EQ(item("welcomeNote")->property("text").toString(),
            "An admin needs to create or save collections while <b>Team &lt;A&gt;</b> is selected in the workspace "
            "menu \u2014 not Personal.");
  // After the loop the role is still "viewer", so import stays hidden beside the note.
  EXPECT_FALSE(shown("welcomeAction:import"));
}

}  // namespace
}  // namespace vexlo::ui
