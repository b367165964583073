// hydrate on a real database file: what it loads, what it purges, the one active environment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include "core/app_state/app_state.h"
#include "core/app_state/local_data_load.h"
#include "core/db/repository.h"
#include "core/local_storage.h"
#include "core/records/ids.h"
#include "support/test_env.h"

namespace vexlo::core::app_state {
namespace {

records::Collection collection(const std::string& id, records::OptString workspace, records::OptString deletedAt) {
  records::Collection c;
  c.id = id;
  c.name = id;
  c.workspaceId = std::move(workspace);
  c.createdAt = "2026-01-01T00:00:00.000Z";
  c.updatedAt = c.createdAt;
  c.deletedAt = std::move(deletedAt);
  return c;
}

records::Environment environment(const std::string& id, const std::string& updatedAt) {
  records::Environment e;
  e.id = id;
  e.collectionId = "local";
  e.isActive = true;
  e.createdAt = updatedAt;
  e.updatedAt = updatedAt;
  return e;
}

TEST(AppStateHydrate, LoadsLocalContentPurgesOldTombstonesAndKeepsOneActiveEnvironment) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("zantro.db").toStdString();
  {
    auto repository = db::Repository::forFile(path);
    ASSERT_TRUE(repository->upsertCollection(collection("local", std::nullopt, std::nullopt)).ok());
    ASSERT_TRUE(repository->upsertCollection(collection("cloud", std::string("ws-1"), std::nullopt)).ok());
    ASSERT_TRUE(
        repository->upsertCollection(collection("old-trash", std::nullopt, std::string("2020-01-01T00:00:00.000Z")))
            .ok());
    ASSERT_TRUE(repository->environments().save(environment("env-old", "2026-02-01T00:00:00.000Z")).ok());
    ASSERT_TRUE(repository->environments().save(environment("env-new", "2026-03-01T00:00:00.000Z")).ok());
  }
  LocalStorage storage(dir.filePath("ls.json"));
  storage.setItem("zantro.theme", "light");
  AppState state(storage, AppState::Options{});
  state.setRepository(db::Repository::forFile(path));
  EXPECT_EQ(state.emptyRequestText(), "Create a collection first, then open or add requests from the sidebar.");
  state.hydrate();
  ASSERT_TRUE(test::waitUntil([&] { return state.frame()->hydrated(); }));
  EXPECT_EQ(state.emptyRequestText(),
            "Choose a saved request in <b>Personal</b> from the sidebar, or start a new one here.");

  EXPECT_FALSE(state.frame()->hasInitError());
  EXPECT_EQ(state.frame()->theme(), "light");
  ASSERT_EQ(state.collections().size(), 1u);  // the local-only one
  EXPECT_EQ(state.collections()[0].id, "local");
  int active = 0;
  for (const records::Environment& e : state.environments()) {
    if (e.isActive) {
      ++active;
      EXPECT_EQ(e.id, "env-new");
    }
  }
  EXPECT_EQ(active, 1);

  // The choice and the purge were stored, not only shown.
  auto reopened = db::Repository::forFile(path);
  auto old = reopened->getCollectionById("old-trash");
  ASSERT_TRUE(old.ok());
  EXPECT_FALSE(old->has_value());
  auto oldEnv = reopened->environments().get("env-old");
  ASSERT_TRUE(oldEnv.ok() && oldEnv->has_value());
  EXPECT_FALSE((*oldEnv)->isActive);
}

// A failed start-up is final for this window: hydrate runs once, so a second call (a view that
// mounts again) neither loads again nor clears the error the user was shown.
TEST(AppStateHydrate, FailedLoadShowsItsErrorOnceAndASecondHydrateChangesNothing) {
  QTemporaryDir dir;
  // A directory where the database file should be: it cannot be opened.
  const QString path = dir.filePath("zantro.db");
  ASSERT_TRUE(QDir().mkpath(path));
  LocalStorage storage(dir.filePath("ls.json"));
  AppState state(storage, AppState::Options{});
  state.setRepository(db::Repository::forFile(path.toStdString()));
  QSignalSpy finished(&state, &AppState::hydrateFinished);
  QSignalSpy hydratedChanges(state.frame(), &FrameState::hydratedChanged);
  state.hydrate();
  ASSERT_TRUE(test::waitUntil([&] { return state.frame()->hydrated(); }));
  ASSERT_TRUE(state.frame()->hasInitError());
  const QString shownError = state.frame()->initError();
  EXPECT_FALSE(shownError.isEmpty());

  // Now the file could be opened and would hold a collection; hydrating again must not load it.
  ASSERT_TRUE(QDir(path).removeRecursively());
  {
    auto repository = db::Repository::forFile(path.toStdString());
    ASSERT_TRUE(repository->upsertCollection(collection("local", std::nullopt, std::nullopt)).ok());
  }
  state.hydrate();
  // Whatever a second run would have started has finished and delivered its result.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();

  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(hydratedChanges.count(), 1);
  EXPECT_EQ(state.frame()->initError(), shownError);
  EXPECT_TRUE(state.collections().empty());
}

// main() begins the main window's load before the application object exists. The first window
// over the default file takes it (and the connection it opened, which then stores its changes);
// a window over another file never sees that data.
TEST(AppStateHydrate, AnEarlyLoadIsTakenByTheFirstWindowOverTheDefaultFile) {
  QTemporaryDir dir;
  auto defaultFile = db::Repository::forConnection();
  ASSERT_TRUE(defaultFile->upsertCollection(collection("early", std::nullopt, std::nullopt)).ok());
  const std::string defaultPath = defaultFile->path();
  defaultFile.reset();
  LocalStorage storage(dir.filePath("ls.json"));
  startEarlyLocalDataLoad(storage);

  AppState other(storage, AppState::Options{});
  other.setRepository(db::Repository::forFile(dir.filePath("other.db").toStdString()));
  other.hydrate();
  ASSERT_TRUE(test::waitUntil([&] { return other.frame()->hydrated(); }));
  EXPECT_TRUE(other.collections().empty());

  AppState first(storage, AppState::Options{});
  first.hydrate();
  ASSERT_TRUE(test::waitUntil([&] { return first.frame()->hydrated(); }));
  ASSERT_FALSE(first.frame()->hasInitError());
  ASSERT_EQ(first.collections().size(), 1u);
  EXPECT_EQ(first.collections()[0].id, "early");
  EXPECT_FALSE(takeEarlyLocalDataLoad(defaultPath));  // taken once

  ASSERT_TRUE(first.tree()->renameCollection(QStringLiteral("early"), QStringLiteral("Renamed")));
  auto stored = db::Repository::forFile(defaultPath)->getCollectionById("early");
  ASSERT_TRUE(stored.ok() && stored->has_value());
  EXPECT_EQ((*stored)->name, "Renamed");
}

}  // namespace
}  // namespace vexlo::core::app_state
