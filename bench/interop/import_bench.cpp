// Importer benchmarks: a generated Postman collection of 5,000 requests in 100 folders, read from
// its text and converted to records, with the heap it needs at its peak.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "core/json.h"
#include "core/records/records.h"
#include "interop/postman/postman_import.h"

// Live and peak bytes of every C++ allocation, for the peak-memory counter.
namespace {
// gLive holds the usable bytes currently allocated through operator new; gPeak holds the highest
// value gLive has reached since it was last reset.
std::atomic<std::size_t> gLive{0};
std::atomic<std::size_t> gPeak{0};

// An allocation failure throws bad_alloc, as operator new must. Counting uses malloc_usable_size,
// which can be larger than the requested size.
void* track(void* p) {
  if (!p) throw std::bad_alloc();
  // fetch_add returns the old value, so the size is added once more to get the new live total.
  const std::size_t live = gLive.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
  std::size_t peak = gPeak.load();
  // The peak only ever rises; on failure, compare_exchange_weak reloads peak, and the loop retries
  // while live is still larger.
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  return p;
}
// Deleting null does nothing and changes no counter.
void untrack(void* p) {
  if (!p) return;
  gLive.fetch_sub(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

// A zero-byte request is turned into one byte, so every new returns a distinct non-null pointer.
void* operator new(std::size_t n) { return track(std::malloc(n ? n : 1)); }
void* operator new[](std::size_t n) { return track(std::malloc(n ? n : 1)); }
void operator delete(void* p) noexcept { untrack(p); }
void operator delete[](void* p) noexcept { untrack(p); }
// The sized forms ignore the size and subtract the usable size, which matches what track added.
void operator delete(void* p, std::size_t) noexcept { untrack(p); }
void operator delete[](void* p, std::size_t) noexcept { untrack(p); }

namespace {

using vexlo::core::Json;
namespace postman = vexlo::interop::postman;

// Each folder holds one inner folder, so 50 folders become 100, and 50 × 100 gives 5,000 requests.
constexpr int kFolders = 50;             // each with a sub-folder: 100 folders
constexpr int kRequestsPerFolder = 100;  // 10 beside the sub-folder, 90 inside it
constexpr int kRequests = kFolders * kRequestsPerFolder;

// The method cycles by n % 5 (n = 7 gives PUT); every third request (n = 0, 3, 6 and so on) gets
// noauth, and each request has one disabled header.
Json request(int n) {
  static const char* methods[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
  const std::string id = std::to_string(n);
  Json url{{"raw", "{{baseUrl}}/v1/items" + id + "/{{itemId}}?page=1&limit=20"},
           {"host", Json::array({"{{baseUrl}}"})},
           {"path", Json::array({"v1", "items" + id, "{{itemId}}"})},
           {"query", Json::array({{{"key", "page"}, {"value", "1"}}, {{"key", "limit"}, {"value", "20"}}})}};
  Json item{
      {"name", "Request " + id},
      {"request",
       {{"method", methods[n % 5]},
        {"url", url},
        {"header", Json::array({{{"key", "Accept"}, {"value", "application/json"}},
                                {{"key", "X-Trace"}, {"value", "{{traceId}}"}},
                                {{"key", "X-Off"}, {"value", "1"}, {"disabled", true}}})},
        {"body",
         {{"mode", "raw"},
          {"raw", "{\n  \"name\": \"item " + id + "\",\n  \"owner\": \"{{ownerId}}\",\n  \"tags\": [\"a\", \"b\"]\n}"},
          {"options", {{"raw", {{"language", "json"}}}}}}}}},
      {"event",
       Json::array(
           {{{"listen", "test"},
             {"script",
              {{"exec", Json::array({"pm.test('ok', () => {", "  pm.response.to.have.status(200);", "});"})}}}}})}};
  if (n % 3 == 0) item["request"]["auth"] = {{"type", "noauth"}};
  return item;
}

std::string generatedCollection() {
  Json items = Json::array();
  int n = 0;
  for (int f = 0; f < kFolders; ++f) {
    Json folder{{"name", "Folder " + std::to_string(f)}, {"item", Json::array()}};
    Json inner{{"name", "Inner " + std::to_string(f)}, {"item", Json::array()}};
    // The first 10 requests of each folder go directly into it, the other 90 into the inner
    // folder, which is appended after them.
    for (int r = 0; r < kRequestsPerFolder; ++r) (r < 10 ? folder : inner)["item"].push_back(request(n++));
    folder["item"].push_back(std::move(inner));
    items.push_back(std::move(folder));
  }
  Json variables = Json::array();
  // 20 filler variables plus baseUrl make 21 collection variables.
  for (int v = 0; v < 20; ++v) variables.push_back({{"key", "var" + std::to_string(v)}, {"value", "value"}});
  variables.push_back({{"key", "baseUrl"}, {"value", "https://api.h.test"}});
  Json file{
      {"info",
       {{"name", "Generated"}, {"schema", "https://schema.getpostman.com/json/collection/v2.1.0/collection.json"}}},
      {"auth", {{"type", "bearer"}, {"bearer", Json::array({{{"key", "token"}, {"value", "{{token}}"}}})}}},
      {"variable", std::move(variables)},
      {"item", std::move(items)}};
  return file.dump();
}

// The text is built on first use and then shared by both benchmarks.
const std::string& collectionText() {
  static const std::string text = generatedCollection();
  return text;
}

// The whole conversion an import runs before storing: parse the file's text, recognise, convert.
void BM_PostmanImport5000(benchmark::State& state) {
  const std::string& text = collectionText();
  std::size_t peak = 0;
  for (auto _ : state) {
    // Setting the peak to the current live count makes peak minus before the most this iteration
    // allocated above its starting point.
    const std::size_t before = gLive.load();
    gPeak.store(before);
    {
      auto parsed = postman::parsePostmanJson(text);
      if (!parsed || postman::recogniseFile(parsed.value()) != postman::FileKind::Collection)
        state.SkipWithError("not a collection");
      const postman::ImportResult result =
          postman::convertPostmanCollection(parsed.value(), std::nullopt, std::nullopt);
      // Any count other than the 5,000 generated requests marks the run as failed.
      if (result.requestCount != kRequests) state.SkipWithError("wrong request count");
      benchmark::DoNotOptimize(result);
    }
    peak = std::max(peak, gPeak.load() - before);
  }
  state.counters["inputMB"] = static_cast<double>(text.size()) / (1024.0 * 1024.0);
  state.counters["peakHeapMB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PostmanImport5000)->Unit(benchmark::kMillisecond);

// The conversion alone, from the parsed JSON.
void BM_PostmanConvert5000(benchmark::State& state) {
  // Parsing happens once, outside the loop, so this benchmark times conversion alone.
  const auto parsed = postman::parsePostmanJson(collectionText());
  if (!parsed) {
    state.SkipWithError("no JSON");
    return;
  }
  std::size_t peak = 0;
  for (auto _ : state) {
    const std::size_t before = gLive.load();
    gPeak.store(before);
    {
      const postman::ImportResult result =
          postman::convertPostmanCollection(parsed.value(), std::nullopt, std::nullopt);
      benchmark::DoNotOptimize(result);
    }
    peak = std::max(peak, gPeak.load() - before);
  }
  state.counters["peakHeapMB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PostmanConvert5000)->Unit(benchmark::kMillisecond);

}  // namespace

// Unlike the other benchmark programs, this one creates no QCoreApplication.
BENCHMARK_MAIN();
