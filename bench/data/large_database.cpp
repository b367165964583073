// The benchmark database, written through the repository.
#include "data/large_database.h"

#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"

using namespace vexlo::core;

namespace vexlo::bench {

// All writes go through one repository and run inside a single withTransaction call; each upsert's
// result is discarded.
void seedLargeDatabase(const std::string& path) {
  auto repo = db::Repository::forFile(path);
  // The database handle is taken from the same repository so that the upserts below run inside its
  // transaction.
  auto& database = *repo->getDb().value();
  (void)database.withTransaction([&]() -> vexlo::core::Result<void> {
    for (int c = 0; c < 100; ++c) {
      core::records::Collection col;
      col.id = core::records::newId();
      col.name = "Collection " + std::to_string(c);
      // Every collection defines baseUrl, which each request URL below refers to as {{baseUrl}}.
      col.variables = {
          core::records::Variable{core::records::newId(), "baseUrl", "https://api.example.test", false, true}};
      // Folders reuse the collection's timestamp, so every record in a collection shares a single
      // nowIso() value.
      col.createdAt = col.updatedAt = core::records::nowIso();
      (void)repo->upsertCollection(col);
      std::vector<std::string> folderIds;
      for (int f = 0; f < 10; ++f) {
        core::records::Folder folder;
        folder.id = core::records::newId();
        folder.collectionId = col.id;
        folder.name = "Folder " + std::to_string(f);
        // sortOrder follows creation order, from 0 to 9 within each collection.
        folder.sortOrder = f;
        folder.createdAt = folder.updatedAt = col.createdAt;
        (void)repo->upsertFolder(folder);
        folderIds.push_back(folder.id);
      }
      for (int r = 0; r < 100; ++r) {
        core::records::Request req = core::records::newRequestRecord();
        req.collectionId = col.id;
        // r % 10 puts ten requests in each folder; request 37, for example, goes to the folder at
        // index 7.
        req.folderId = folderIds[static_cast<std::size_t>(r % 10)];
        req.name = "Request " + std::to_string(r);
        req.method = "POST";
        req.url = "{{baseUrl}}/v1/items/" + std::to_string(r) + "?page=1&limit=50";
        req.headers = {core::records::KeyValueRow{core::records::newId(), "Content-Type", "application/json", true},
                       core::records::KeyValueRow{core::records::newId(), "Authorization", "Bearer {{token}}", true}};
        req.queryParams = {core::records::KeyValueRow{core::records::newId(), "page", "1", true},
                           core::records::KeyValueRow{core::records::newId(), "limit", "50", true}};
        req.body.mode = "raw";
        req.body.raw = R"({"name":"item","tags":["a","b"],"count":3})";
        (void)repo->upsertRequest(req);
      }
    }
    // 500 history entries, each with a 2,000-byte response body, come to about 1 MB of stored
    // bodies.
    for (int h = 0; h < 500; ++h) {
      core::records::HistoryEntry entry;
      entry.id = core::records::newId();
      entry.method = "GET";
      entry.url = "https://api.example.test/v1/items/" + std::to_string(h);
      entry.request = core::records::newRequestRecord();
      entry.response.status = 200;
      entry.response.body = std::string(2000, 'x');
      entry.response.bodyBytes = 2000;
      entry.response.timestamp = core::records::nowIso();
      // Entries are spaced 1 ms apart from a fixed epoch, so entry 499 is 499 ms after entry 0.
      entry.createdAt = core::records::isoFromEpochMs(1700000000000 + h);
      (void)repo->insertHistory(entry);
    }
    // The lambda returns success no matter what the discarded upsert results were.
    return {};
  });
}

}  // namespace vexlo::bench
