// The benchmark database, written through the repository.
#include "data/large_database.h"

#include "core/db/repository.h"
#include "core/records/ids.h"
#include "core/records/request_factory.h"

using namespace vexlo::core;

namespace vexlo::bench {

void seedLargeDatabase(const std::string& path) {
  auto repo = db::Repository::forFile(path);
  auto& database = *repo->getDb().value();
  (void)database.withTransaction([&]() -> vexlo::Result<void> {
    for (int c = 0; c < 100; ++c) {
      Collection col;
      col.id = newId();
      col.name = "Collection " + std::to_string(c);
      col.variables = {Variable{newId(), "baseUrl", "https://api.example.test", false, true}};
      col.createdAt = col.updatedAt = nowIso();
      (void)repo->upsertCollection(col);
      std::vector<std::string> folderIds;
      for (int f = 0; f < 10; ++f) {
        Folder folder;
        folder.id = newId();
        folder.collectionId = col.id;
        folder.name = "Folder " + std::to_string(f);
        folder.sortOrder = f;
        folder.createdAt = folder.updatedAt = col.createdAt;
        (void)repo->upsertFolder(folder);
        folderIds.push_back(folder.id);
      }
      for (int r = 0; r < 100; ++r) {
        Request req = newRequestRecord();
        req.collectionId = col.id;
        req.folderId = folderIds[static_cast<std::size_t>(r % 10)];
        req.name = "Request " + std::to_string(r);
        req.method = "POST";
        req.url = "{{baseUrl}}/v1/items/" + std::to_string(r) + "?page=1&limit=50";
        req.headers = {KeyValueRow{newId(), "Content-Type", "application/json", true},
                       KeyValueRow{newId(), "Authorization", "Bearer {{token}}", true}};
        req.queryParams = {KeyValueRow{newId(), "page", "1", true}, KeyValueRow{newId(), "limit", "50", true}};
        req.body.mode = "raw";
        req.body.raw = R"({"name":"item","tags":["a","b"],"count":3})";
        (void)repo->upsertRequest(req);
      }
    }
    for (int h = 0; h < 500; ++h) {
      HistoryEntry entry;
      entry.id = newId();
      entry.method = "GET";
      entry.url = "https://api.example.test/v1/items/" + std::to_string(h);
      entry.request = newRequestRecord();
      entry.response.status = 200;
      entry.response.body = std::string(2000, 'x');
      entry.response.bodyBytes = 2000;
      entry.response.timestamp = nowIso();
      entry.createdAt = isoFromEpochMs(1700000000000 + h);
      (void)repo->insertHistory(entry);
    }
    return {};
  });
}

}  // namespace vexlo::bench
