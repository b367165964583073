// A window's application state over a real database file and its own local storage,.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app_state/app_state.h"
#include "core/db/repository.h"
#include "core/local_storage.h"
#include "core/records/request_factory.h"
#include "support/test_env.h"
#include "unit/core/tree/tree_test_records.h"

namespace vexlo::core::testing {

// Seed the file with `seed()` (a repository of its own), then `start()` hydrates a window on it.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    storage_ = std::make_unique<LocalStorage>(dir_.filePath(QStringLiteral("ls.json")));
  }
  std::string dbPath() const { return dir_.filePath(QStringLiteral("zantro.db")).toStdString(); }
  // A second connection to the file, to seed it and to read what was stored.
  db::Repository& seed() {
    if (!seed_) seed_ = db::Repository::forFile(dbPath());
    return *seed_;
  }
  void start() {
    state_ = std::make_unique<app_state::AppState>(*storage_, app_state::AppState::Options{});
    state_->setRepository(db::Repository::forFile(dbPath()));
    state_->hydrate();
    ASSERT_TRUE(test::waitUntil([&] { return state_->frame()->hydrated(); }));
    ASSERT_FALSE(state_->frame()->hasInitError());
  }
  // Closes the window (as a restart would) and opens a new one on the same file and storage.
  void restart() {
    state_.reset();
    start();
  }
  tree::TreeStore& tree() { return *state_->tree(); }
  tabs::TabsStore& tabs() { return *state_->tabs(); }
  app_state::WorkspaceData& data() { return *state_->data(); }
  void becomeViewer() {
    data().signedIn = true;
    data().userId = "viewer-1";
    data().currentRole = QStringLiteral("viewer");
    Q_EMIT data().roleChanged();
  }
  std::optional<records::Collection> storedCollection(const std::string& id) {
    return seed().getCollectionById(id).value();
  }
  std::optional<records::Folder> storedFolder(const std::string& id) { return seed().getFolderById(id).value(); }
  std::optional<records::Request> storedRequest(const std::string& id) { return seed().getRequestById(id).value(); }
  std::vector<app_state::Toast> toasts() { return state_->toasts()->toasts(); }
  std::vector<std::string> tabIds() {
    std::vector<std::string> ids;
    for (const records::Tab& tab : tabs().tabSet().tabs) ids.push_back(tab.id);
    return ids;
  }
  // Seeds a chain of nested folders f1 (top level) … f<depth> in collection `c`.
  void seedChain(const std::string& collection, int depth, const std::string& prefix = "f") {
    for (int level = 1; level <= depth; ++level) {
      std::optional<std::string> parent;
      if (level > 1) parent = prefix + std::to_string(level - 1);
      ASSERT_TRUE(seed().upsertFolder(makeFolder(prefix + std::to_string(level), collection, parent)).ok());
    }
  }

  QTemporaryDir dir_;
  std::unique_ptr<LocalStorage> storage_;
  std::unique_ptr<db::Repository> seed_;
  std::unique_ptr<app_state::AppState> state_;
};

}  // namespace vexlo::core::testing
