// Shared fixtures of the data tests: a temporary database directory and small record builders.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"

namespace vexlo::core::testdata {

using vexlo::core::Json;

// The name is derived from the id, so "c1" becomes "Collection c1". Leaving workspaceId empty
// makes a local-only record, which the sync tests show is not queued.
inline records::Collection makeCollection(const std::string& id,
                                          std::optional<std::string> workspaceId = std::nullopt) {
  records::Collection c;
  c.id = id;
  c.workspaceId = std::move(workspaceId);
  c.name = "Collection " + id;
  // Every builder stamps the same fixed moment, so a test can mark a later version by setting a
  // newer updatedAt.
  c.createdAt = c.updatedAt = "2024-01-01T00:00:00.000Z";
  return c;
}

inline records::Folder makeFolder(const std::string& id, const std::string& collectionId,
                                  std::optional<std::string> workspaceId = std::nullopt) {
  records::Folder f;
  f.id = id;
  f.collectionId = collectionId;
  f.workspaceId = std::move(workspaceId);
  f.createdAt = f.updatedAt = "2024-01-01T00:00:00.000Z";
  return f;
}

inline records::Request makeRequest(const std::string& id, const std::string& collectionId,
                                    std::optional<std::string> workspaceId = std::nullopt) {
  // The record starts from newRequestRecord's defaults, so any field a test leaves alone holds the
  // factory's value rather than an empty one.
  records::Request r = records::newRequestRecord();
  r.id = id;
  r.collectionId = collectionId;
  r.workspaceId = std::move(workspaceId);
  r.url = "https://example.test/" + id;
  r.createdAt = r.updatedAt = "2024-01-01T00:00:00.000Z";
  return r;
}

// A sent GET of request "r1" and its response, whose body is `body`.
inline records::HistoryEntry makeHistoryEntry(const std::string& id, const std::string& url,
                                              const std::string& body = {}) {
  records::HistoryEntry h;
  h.id = id;
  h.method = "GET";
  h.url = url;
  // The embedded request is always "r1" of collection "c1", whatever the entry's own id.
  h.request = makeRequest("r1", "c1");
  h.response = records::emptyResponse();
  h.response.body = body;
  // bodyBytes follows the body's byte length, so a body of 100000 'x' characters gives 100000.
  h.response.bodyBytes = static_cast<std::int64_t>(body.size());
  h.createdAt = "2024-01-01T00:00:00.000Z";
  return h;
}

// A repository on a fresh file in its own temporary directory.
class RepositoryFixture : public ::testing::Test {
 protected:
  // Asserting here ends the test before its body can dereference repo_ when the temporary
  // directory or the database failed to open.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    repo_ = db::Repository::forFile(dbPath());
    ASSERT_TRUE(repo_->getDb().ok());
  }
  // The fixture's repository and any second repository a test opens on the same file both use this
  // path.
  std::string dbPath() const { return dir_.filePath(QStringLiteral("zantro.db")).toStdString(); }
  // The result is dereferenced without a check, which is sound only because SetUp has already
  // asserted that getDb succeeded.
  db::Database& database() { return *repo_->getDb().value(); }
  // Signs a user in as far as the repository can tell.
  void signIn(const std::string& userId) {
    // The callbacks capture this and read user_ on each call, so a later user_.reset() signs the
    // user out without setting the callbacks again.
    user_ = userId;
    repo_->setSyncPushEnabled([this] { return user_.has_value(); });
    repo_->setUserSyncUserId([this] { return user_; });
    // queued_ counts listener calls from the moment of sign-in. Clearing the queue does not reset
    // it.
    repo_->setSyncQueueListener([this] { ++queued_; });
  }
  std::vector<db::SyncQueueEntry> queue() { return repo_->listSyncQueue().value(); }
  // Returns the parsed payload of the first entry for rowId. An entry without a payload parses as
  // JSON null, and no entry at all gives a default Json.
  Json queuedPayload(const std::string& rowId) {
    for (const auto& e : queue())
      if (e.rowId == rowId) return Json::parse(e.payload.value_or("null"));
    return Json();
  }

  // dir_ is declared before repo_, so repo_ is destroyed first and the database closes before the
  // temporary directory is removed.
  QTemporaryDir dir_;
  std::unique_ptr<db::Repository> repo_;
  std::optional<std::string> user_;
  int queued_ = 0;
};

}  // namespace vexlo::core::testdata
