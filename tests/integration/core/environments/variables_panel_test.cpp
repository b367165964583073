// VariablesPanel on a real database file: autosave, names, creating, viewers, closing, pastes, the switcher.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/environments/environment_switcher.h"
#include "core/environments/paste_variables.h"
#include "core/environments/variables_panel.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "core/variables/resolve_scope.h"
#include "support/await_task.h"
#include "support/test_env.h"

namespace vexlo::core::environments {
namespace {

using namespace vexlo::core::records;
using namespace vexlo::core::app_state;
using test::awaitTask;
using test::waitUntil;

// Section indexes passed to the panel's setRowField and deleteRow.
constexpr int kEnv = VariablesPanel::EnvironmentSection;
constexpr int kCol = VariablesPanel::CollectionSection;
constexpr int kGlobals = VariablesPanel::GlobalsSection;

// Each call draws a fresh id, so variables that share a key still differ by id; the merge test
// relies on this to follow HOST.
Variable var(std::string key, std::string value, bool secret = false) {
  return {newId(), std::move(key), std::move(value), secret, true};
}

// Flattens each variable to "key=value", with " (secret)" appended, so one comparison covers key,
// value and secret flag; a stored secret reads as, for example, "host= (secret)" because its value
// is kept elsewhere.
std::vector<std::string> keyValues(const std::vector<Variable>& variables) {
  std::vector<std::string> out;
  for (const Variable& v : variables) out.push_back(v.key + "=" + v.value + (v.secret ? " (secret)" : ""));
  return out;
}

// Runs the coroutine to completion by spinning the event loop until its continuation sets the
// flag; it fails the test if that never happens.
void finish(QCoro::Task<void> task) {
  bool done = false;
  task.then([&done] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }));
}

// One window over a database file of its own, a collection selected, secrets in memory.
class VariablesPanelTest : public ::testing::Test {
 protected:
  // The collection is written straight into the database before open(), so hydration loads it into
  // the app state.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    storage_ = std::make_unique<LocalStorage>(dir_.filePath("ls.json"));
    Collection collection;
    collection.id = collectionId_;
    collection.name = "Shop";
    collection.createdAt = collection.updatedAt = "2026-01-01T00:00:00.000Z";
    ASSERT_TRUE(repo()->upsertCollection(collection).ok());
    state_ = open();
  }

  // Opens a fresh repository on the same file on each call, so reads show what the app state
  // actually saved rather than its in-memory copy.
  std::unique_ptr<db::Repository> repo() { return db::Repository::forFile(dir_.filePath("zantro.db").toStdString()); }

  // Hydration runs asynchronously, so the collection is selected only once the frame reports it
  // hydrated; the test that simulates a restart calls this again.
  std::unique_ptr<AppState> open() {
    AppState::Options options;
    options.variablesSaveDelayMs = saveDelayMs_;
    // The save delay comes from saveDelayMs_, which must be set before SetUp runs open().
    auto state = std::make_unique<AppState>(*storage_, options);
    state->setRepository(repo());
    state->hydrate();
    EXPECT_TRUE(waitUntil([&] { return state->frame()->hydrated(); }));
    state->tree()->setActiveCollection(collectionId_);
    return state;
  }

  VariablesPanel& panel() { return *state_->variablesPanel(); }
  VariablesStore& vars() { return *state_->variables(); }
  WorkspaceData& data() { return *state_->data(); }
  // Opening the editor is what makes the panel load its working copy from the current data.
  void openPanel() { state_->frame()->setEnvEditorOpen(true); }

  // A stored environment, not being created any more.
  std::string environment(const std::string& name, std::vector<Variable> variables) {
    // createEnvironment returns the new id, or an empty string when it cannot create one.
    const std::string id = vars().createEnvironment().toStdString();
    EXPECT_FALSE(id.empty());
    Environment environment = *data().findEnvironment(id);
    environment.name = name;
    environment.variables = std::move(variables);
    EXPECT_TRUE(awaitTask(vars().saveEnvironment(environment)).ok());
    // Clears the creating state, so later steps treat this environment as an ordinary stored one
    // rather than a draft that Cancel or Escape would delete.
    vars().clearCreatingEnvironment();
    // Creating opened the panel, whose copy kept the new environment as it was; it loads again when
    // the test opens it.
    state_->frame()->setEnvEditorOpen(false);
    return id;
  }

  // Reads through a new repository; the optional is empty when no environment has this id.
  std::optional<Environment> storedEnvironment(const std::string& id) { return repo()->environments().get(id).value(); }

  // Each toast as "kind|title|message", so a whole notice can be compared as one string.
  std::vector<std::string> toasts() {
    std::vector<std::string> out;
    for (const Toast& toast : state_->toasts()->toasts())
      out.push_back(toast.kind.toStdString() + "|" + toast.title.toStdString() + "|" + toast.message.toStdString());
    return out;
  }

  // Puts the window in a team workspace with the viewer role; roleChanged is emitted so anything
  // watching the role reads it again.
  void becomeViewer() {
    data().signedIn = true;
    data().currentWorkspace = Workspace{"team", "Team", false, std::string("owner-1"), "2026-01-01T00:00:00.000Z"};
    data().currentRole = QStringLiteral("viewer");
    Q_EMIT data().roleChanged();
  }

  int saveDelayMs_ = kPanelSaveDelayMs;
  QTemporaryDir dir_;
  std::unique_ptr<LocalStorage> storage_;
  // A fresh id per test, so each test's collection never clashes with another's.
  std::string collectionId_ = "col-" + newId();
  std::unique_ptr<AppState> state_;
};

TEST_F(VariablesPanelTest, TypingIntoTheTrailingRowOfEachSectionIsSavedAfterThePause) {
  const std::string id = environment("Dev", {});
  openPanel();
  struct Case {
    int section;
    editor::RowTableModel* rows;
    std::function<std::vector<Variable>()> stored;
  };
  // One case per section, each read back from its own place in the database: the environment, the
  // collection record and the globals.
  const std::vector<Case> cases = {
      {kEnv, panel().environmentRows(), [&] { return storedEnvironment(id)->variables; }},
      {kCol, panel().collectionRows(), [&] { return repo()->getCollectionById(collectionId_).value()->variables; }},
      {kGlobals, panel().globalRows(), [&] { return repo()->loadGlobals().value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    ASSERT_EQ(c.rows->count(), 1);  // an empty table shows its trailing row
    // Braces typed into a key are dropped.
    EXPECT_EQ(panel().setRowField(c.section, 0, "key", "{{ho}st}").toString(), "host");
    EXPECT_EQ(c.rows->count(), 2);  // a new empty row below the typed one
    panel().setRowField(c.section, 0, "value", "api.test");
    panel().setRowField(c.section, 0, "secret", true);
    // Nothing is stored until the edits pause.
    EXPECT_TRUE(panel().variablesPanelDirty());
    // The delay has not passed yet, so the database still holds no variables for this section.
    EXPECT_TRUE(c.stored().empty());
    ASSERT_TRUE(waitUntil([&] { return !c.stored().empty(); }));
    EXPECT_EQ(keyValues(c.stored()), std::vector<std::string>{"host= (secret)"});  // the value is in the secret store
    EXPECT_TRUE(waitUntil([&] { return !panel().variablesPanelDirty(); }));
  }
  // The in-memory data keeps the secret's value "api.test", while the database rows above hold it
  // empty.
  EXPECT_EQ(keyValues(data().findEnvironment(id)->variables), std::vector<std::string>{"host=api.test (secret)"});
  EXPECT_EQ(keyValues(data().globals), std::vector<std::string>{"host=api.test (secret)"});
}

TEST_F(VariablesPanelTest, ADuplicateNameIsShownAsAnErrorAndTheStoredNameStays) {
  environment("Staging", {});
  const std::string id = environment("Dev", {var("a", "1")});
  openPanel();
  ASSERT_EQ(panel().shownEnvironmentId().toStdString(), id);

  // The duplicate check trims spaces and ignores case: "  staging " clashes with the stored
  // "Staging".
  panel().setEnvironmentName("  staging ");
  EXPECT_EQ(panel().nameError(), QStringLiteral("An environment named \u201Cstaging\u201D already exists"));
  panel().setRowField(kEnv, 0, "value", "2");
  finish(panel().flush());
  // The rejected name is not stored, yet the row edit made in the same round is.
  EXPECT_EQ(storedEnvironment(id)->name, "Dev");
  EXPECT_EQ(keyValues(storedEnvironment(id)->variables), std::vector<std::string>{"a=2"});
  EXPECT_FALSE(panel().variablesPanelDirty());

  panel().setEnvironmentName(" Production ");
  EXPECT_TRUE(panel().nameError().isEmpty());
  finish(panel().flush());
  // The accepted name is stored trimmed: " Production " becomes "Production".
  EXPECT_EQ(storedEnvironment(id)->name, "Production");
}

TEST_F(VariablesPanelTest, ANewEnvironmentIsStoredByAPauseAnOutsidePressOrClosingAndCancelDeletesIt) {
  openPanel();
  enum class End { Pause, OutsidePress, Close, Cancel, Escape };
  // Five ways to end a creation; only Cancel and Escape discard the new environment.
  for (End end : {End::Pause, End::OutsidePress, End::Close, End::Cancel, End::Escape}) {
    SCOPED_TRACE(static_cast<int>(end));
    openPanel();
    const std::string id = vars().createEnvironment().toStdString();
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(panel().creating());
    EXPECT_EQ(panel().shownEnvironmentId().toStdString(), id);
    panel().setEnvironmentName("Env " + QString::number(static_cast<int>(end)));
    panel().setRowField(kEnv, 0, "key", "k");
    switch (end) {
      // For Pause the creating id clears once the autosave has stored the environment, so the wait
      // doubles as the trigger.
      case End::Pause: ASSERT_TRUE(waitUntil([&] { return vars().creatingEnvironmentId().isEmpty(); })); break;
      case End::OutsidePress: panel().pressedOutside(); break;
      case End::Close: state_->frame()->setEnvEditorOpen(false); break;
      case End::Cancel: panel().cancelCreating(); break;
      case End::Escape: panel().escapePressed(); break;
    }
    const bool kept = end != End::Cancel && end != End::Escape;
    // Waits for the creating state to end and for any save to finish before the database is read.
    ASSERT_TRUE(waitUntil([&] { return vars().creatingEnvironmentId().isEmpty() && !panel().saving(); }));
    if (kept) {
      ASSERT_TRUE(storedEnvironment(id).has_value());
      EXPECT_EQ(storedEnvironment(id)->name, "Env " + std::to_string(static_cast<int>(end)));
      EXPECT_EQ(keyValues(storedEnvironment(id)->variables), std::vector<std::string>{"k="});
    } else {
      EXPECT_FALSE(storedEnvironment(id).has_value());
      EXPECT_EQ(data().findEnvironment(id), nullptr);
      // Escape cancelled the creation without closing the panel.
      EXPECT_TRUE(state_->frame()->envEditorOpen());
    }
  }
  // With nothing being created, Escape closes the panel.
  panel().escapePressed();
  EXPECT_FALSE(state_->frame()->envEditorOpen());
}

TEST_F(VariablesPanelTest, ClosingThePanelSavesAndOutsideChangesAreFollowed) {
  const std::string dev = environment("Dev", {var("a", "1")});
  const std::string other = environment("Other", {var("b", "1")});
  vars().setActiveEnvironment(QString::fromStdString(collectionId_), QString::fromStdString(dev));
  openPanel();
  panel().setRowField(kEnv, 0, "value", "typed");

  // Another operation changes both environments: the one with unsaved edits keeps them.
  for (const std::string& id : {dev, other}) {
    Environment changed = *data().findEnvironment(id);
    changed.variables.push_back(var("outside", "x"));
    ASSERT_TRUE(awaitTask(vars().saveEnvironment(changed)).ok());
  }
  // The working copy keeps dev's unsaved typed value and ignores the outside change to it, while
  // other, with no edits, follows the outside change.
  for (const PanelEnvironment& e : panel().workingCopy().environments) {
    const std::vector<std::string> expected =
        e.id == dev ? std::vector<std::string>{"a=typed"} : std::vector<std::string>{"b=1", "outside=x"};
    EXPECT_EQ(keyValues(e.variables), expected) << e.name;
  }

  state_->frame()->setEnvEditorOpen(false);
  // Closing saves the working copy over dev, so the outside variable added to dev is gone from the
  // database.
  ASSERT_TRUE(waitUntil([&] { return keyValues(storedEnvironment(dev)->variables).front() == "a=typed"; }));
  EXPECT_EQ(keyValues(storedEnvironment(dev)->variables), std::vector<std::string>{"a=typed"});
  EXPECT_EQ(keyValues(storedEnvironment(other)->variables), (std::vector<std::string>{"b=1", "outside=x"}));

  // A deleted environment leaves the copy.
  openPanel();
  vars().deleteEnvironment(QString::fromStdString(other));
  // Deleting other while the panel is open removes it from the working copy, leaving only dev.
  EXPECT_EQ(panel().workingCopy().environments.size(), 1u);
}

TEST_F(VariablesPanelTest, AViewersEditsAreUsedForSendingButOnlyGlobalsAreStored) {
  const std::string id = environment("Dev", {var("host", "stored")});
  vars().setActiveEnvironment(QString::fromStdString(collectionId_), QString::fromStdString(id));
  becomeViewer();
  openPanel();
  EXPECT_TRUE(panel().viewOnly());

  panel().setEnvironmentName("Renamed");
  // A viewer's rename is refused and the shown name stays.
  EXPECT_EQ(panel().environmentName(), "Dev");
  // A viewer's row edits stay in memory only; the resolve scope below sees them, the database does
  // not.
  panel().setRowField(kEnv, 0, "value", "tried");
  panel().setRowField(kCol, 0, "key", "c");
  // Sending on this device resolves the tried values at once.
  const variables::ResolveScope scope = vars().resolveScope(collectionId_);
  EXPECT_EQ(keyValues(scope.environment), std::vector<std::string>{"host=tried"});
  EXPECT_EQ(keyValues(scope.collection), std::vector<std::string>{"c="});

  const std::size_t before = toasts().size();
  panel().deleteRow(kEnv, 0);
  panel().deleteRow(kCol, 0);  // within 4 s: no second notice
  // Two refused deletes within the notice window give one toast, not two.
  ASSERT_EQ(toasts().size(), before + 1);
  EXPECT_EQ(toasts().back(),
            "viewOnly|Can't do that|View-only in this workspace \u2014 you can't delete environment or collection "
            "variables.");
  // The refused delete leaves the environment's single variable in place.
  EXPECT_EQ(data().findEnvironment(id)->variables.size(), 1u);

  // Globals are still stored for a viewer.
  panel().setRowField(kGlobals, 0, "key", "mine");
  ASSERT_TRUE(waitUntil([&] { return !repo()->loadGlobals().value().empty(); }));
  EXPECT_EQ(keyValues(repo()->loadGlobals().value()), std::vector<std::string>{"mine="});
  EXPECT_EQ(keyValues(storedEnvironment(id)->variables), std::vector<std::string>{"host=stored"});
  EXPECT_EQ(storedEnvironment(id)->name, "Dev");

  // The next start shows what was stored.
  state_.reset();
  state_ = open();
  EXPECT_EQ(keyValues(data().findEnvironment(id)->variables), std::vector<std::string>{"host=stored"});
}

TEST_F(VariablesPanelTest, PastingAppliesTheModeToTheActiveEnvironment) {
  const Variable host = var("HOST", "h", true);
  const std::string id = environment("Dev", {var("a", "old"), host, var("b", "2")});
  vars().setActiveEnvironment(QString::fromStdString(collectionId_), QString::fromStdString(id));
  openPanel();
  PasteVariables& paste = *panel().paste();
  struct Case {
    QString text;
    QString mode;
    std::vector<std::string> stored;
    std::string toast;
  };
  // In the merge case "host=b" matches HOST and "A=2" matches "a", both ignoring case and taking
  // the pasted spelling; "not a line" is skipped, so 2 variables are counted, and b is untouched.
  const std::vector<Case> cases = {
      // Matching keys keep their place and id, take the pasted spelling, and a secret stays secret.
      {"host=b\nA=2\nnot a line",
       "merge",
       {"A=2", "host= (secret)", "b=2"},
       "success||Updated \u201CDev\u201D with 2 variables"},
      {"a=1", "replace", {"a=1"}, "success||Updated \u201CDev\u201D with 1 variable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    paste.setOpen(true);
    EXPECT_EQ(paste.destination(), "active");
    paste.setText(c.text);
    paste.setMode(c.mode);
    ASSERT_TRUE(awaitTask(paste.applyPaste()));
    EXPECT_EQ(keyValues(storedEnvironment(id)->variables), c.stored);
    EXPECT_EQ(toasts().back(), c.toast);
    if (c.mode == "merge") {
      // Index 1 is the former HOST, which kept its place, its id and its secret flag while taking
      // the pasted value.
      const Variable merged = data().findEnvironment(id)->variables[1];
      EXPECT_EQ(merged.id, host.id);
      EXPECT_EQ(merged.value, "b");
    }
  }
  // The panel's copy follows what was stored.
  EXPECT_EQ(keyValues(panel().workingCopy().environments.front().variables), std::vector<std::string>{"a=1"});
  EXPECT_FALSE(panel().variablesPanelDirty());
}

TEST_F(VariablesPanelTest, PastingIntoANewEnvironmentCreatesAndNamesIt) {
  openPanel();
  PasteVariables& paste = *panel().paste();
  paste.setOpen(true);
  // Without environments only a new one is offered.
  EXPECT_EQ(paste.destination(), "new");
  EXPECT_EQ(paste.destinations().size(), 1);
  paste.setText("export API_KEY=\"abc\"\nurl=https://example.com/a/very/long/path/that/goes/on\n# note\nplain");
  EXPECT_EQ(paste.previewText(), "2 variables ready");
  // Of the four lines, "plain" is the one skipped; the "# note" line is not counted as skipped.
  EXPECT_EQ(paste.skippedText(), "Skipped 1 line that weren\u2019t KEY=value.");
  const QVariantList chips = paste.chips();
  ASSERT_EQ(chips.size(), 2);
  EXPECT_EQ(chips[0].toMap()["key"], "{{API_KEY}}");
  // API_KEY comes out secret: its chip shows a mask instead of the value, and it is stored as a
  // secret below.
  EXPECT_EQ(chips[0].toMap()["value"], "\u2022\u2022\u2022\u2022\u2022\u2022");
  EXPECT_EQ(chips[1].toMap()["value"], "https://example.com/a/very/\u2026");
  // A blank name falls back to "New environment".
  paste.setNewName("  ");
  ASSERT_TRUE(awaitTask(paste.applyPaste()));
  ASSERT_EQ(data().environments.size(), 1u);
  const Environment created = data().environments.front();
  EXPECT_EQ(created.name, "New environment");
  EXPECT_TRUE(vars().creatingEnvironmentId().isEmpty());
  EXPECT_EQ(keyValues(storedEnvironment(created.id)->variables),
            (std::vector<std::string>{"API_KEY= (secret)", "url=https://example.com/a/very/long/path/that/goes/on"}));
  EXPECT_EQ(toasts().back(), "success||Added 2 variables to \u201CNew environment\u201D");
  EXPECT_FALSE(panel().variablesPanelDirty());

  // Without a selected collection a new environment cannot be made.
  state_->tree()->setActiveCollection(std::nullopt);
  paste.setOpen(true);
  paste.setDestination("new");
  paste.setText("x=1");
  EXPECT_FALSE(awaitTask(paste.applyPaste()));
  EXPECT_EQ(toasts().back(), "danger||Select a collection first");
}

TEST_F(VariablesPanelTest, TheSwitcherFiltersHighlightsAndPicks) {
  const std::string dev = environment("Dev", {});
  const std::string stage = environment("Staging", {});
  environment("Prod", {});
  EnvironmentSwitcher& switcher = *panel().switcher();
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < switcher.rowCount(); ++i)
      out.push_back(switcher.data(switcher.index(i), EnvironmentSwitcher::NameRole).toString().toStdString());
    return out;
  };
  vars().setActiveEnvironment(QString::fromStdString(collectionId_), QString::fromStdString(stage));
  switcher.opened();
  // "No environment" is always the first row, followed by the environments in the order they were
  // made.
  EXPECT_EQ(names(), (std::vector<std::string>{"No environment", "Dev", "Staging", "Prod"}));
  // Index 2 is Staging, the active environment.
  EXPECT_EQ(switcher.highlight(), 2);  // on the active entry
  // From 2, the first step goes to 3 and the second wraps to 0; stepping back from 0 wraps to 3.
  switcher.moveHighlight(+1);
  switcher.moveHighlight(+1);
  EXPECT_EQ(switcher.highlight(), 0);  // wrapped
  switcher.moveHighlight(-1);
  EXPECT_EQ(switcher.highlight(), 3);

  struct Case {
    QString search;
    std::vector<std::string> names;
    int highlight;
    bool noMatches;
  };
  // Searches are trimmed and ignore case, and "No environment" is never filtered out; when the
  // active entry survives the filter it is highlighted, otherwise the first match after "No
  // environment" is.
  const std::vector<Case> cases = {
      {" d ", {"No environment", "Dev", "Prod"}, 1, false},
      {"STAG", {"No environment", "Staging"}, 1, false},
      // Nothing matches and the active one is filtered out: nothing is highlighted.
      {"zzz", {"No environment"}, -1, true},
      {"", {"No environment", "Dev", "Staging", "Prod"}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search.toStdString());
    switcher.setSearch(c.search);
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(switcher.highlight(), c.highlight);
    EXPECT_EQ(switcher.noMatches(), c.noMatches);
  }
  switcher.setSearch("zzz");
  // With nothing highlighted there is nothing to pick, so the active environment stays Staging.
  EXPECT_FALSE(switcher.pickHighlighted());
  EXPECT_EQ(vars().activeEnvironmentId().toStdString(), stage);

  switcher.setSearch("dev");
  ASSERT_TRUE(switcher.pickHighlighted());
  EXPECT_EQ(vars().activeEnvironmentId().toStdString(), dev);
  EXPECT_EQ(switcher.triggerText(), "Dev");
  EXPECT_EQ(switcher.triggerTip(), "Active: Dev");

  switcher.opened();
  // Row 0 is "No environment"; picking it clears the active environment and sets the trigger's
  // warning.
  ASSERT_TRUE(switcher.pick(0));
  EXPECT_TRUE(vars().activeEnvironmentId().isEmpty());
  EXPECT_TRUE(switcher.triggerWarning());
  // With none active, a search that matches nothing leaves "No environment" highlighted.
  switcher.setSearch("zzz");
  EXPECT_EQ(switcher.highlight(), 0);
  // After the picks, no stored environment is marked active.
  for (const Environment& e : repo()->loadEnvironments().value()) EXPECT_FALSE(e.isActive) << e.name;
}

}  // namespace
}  // namespace vexlo::core::environments
