// OpenAPI import benchmarks on GitHub's full document: the whole conversion (reading the text
// included), its two halves, and the floor of the same run (the text parsed into unordered JSON).
// The document is not kept in the repository: extract generated/api.github.com.json from
// `npm pack @octokit/openapi` and point VEXLO_OPENAPI_BENCH_DOCUMENT at it; without it every
// benchmark is skipped.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json_reader.h"
#include "interop/openapi/api_document.h"
#include "interop/openapi/openapi_import.h"

namespace {

namespace openapi = vexlo::interop::openapi;
using vexlo::core::Json;

const std::string& documentText() {
  static const std::string text = [] {
    const char* path = std::getenv("VEXLO_OPENAPI_BENCH_DOCUMENT");
    if (!path || !*path) return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return text;
}

bool haveDocument(benchmark::State& state) {
  if (!documentText().empty()) return true;
  state.SkipWithError("set VEXLO_OPENAPI_BENCH_DOCUMENT to the path of GitHub's api.github.com.json");
  return false;
}

double peakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What an import does once the body is downloaded: recognise the document, then convert it. Runs
// first, so that the growth of the process's peak resident size is this work's (the text of the
// document, about 13 MB, is already held before).
std::size_t readAndConvert() {
  openapi::BodyVerdict verdict = openapi::examineDocumentBody("https://api.github.com/openapi.json", documentText());
  if (!verdict.document) return 0;
  const openapi::ImportResult result =
      openapi::convertOpenApiDocument(*verdict.document, "https://docs.github.com/", std::nullopt, std::nullopt);
  benchmark::DoNotOptimize(result);
  return result.requests.size();
}

void BM_ReadAndConvert(benchmark::State& state) {
  if (!haveDocument(state)) return;
  // The first import of the process sets the peak: measured once, before any timing loop.
  static const double textMb = peakRssMb();
  static const std::size_t requests = readAndConvert();
  static const double growthMb = peakRssMb() - textMb;
  if (requests == 0) {
    state.SkipWithError("not a document");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(readAndConvert());
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["peak_rss_mb"] = peakRssMb();
  state.counters["import_peak_growth_mb"] = growthMb;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentText().size()));
}
BENCHMARK(BM_ReadAndConvert)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The floor: the same text parsed into unordered JSON by the same library.
void BM_ParseUnorderedFloor(benchmark::State& state) {
  if (!haveDocument(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(documentText()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentText().size()));
}
BENCHMARK(BM_ParseUnorderedFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The library's own ordered parse, which readJson replaces (it copies members as objects grow).
void BM_ParseOrderedLibrary(benchmark::State& state) {
  if (!haveDocument(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(documentText()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentText().size()));
}
BENCHMARK(BM_ParseOrderedLibrary)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ReadJson(benchmark::State& state) {
  if (!haveDocument(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(vexlo::core::readJson(documentText()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentText().size()));
}
BENCHMARK(BM_ReadJson)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The conversion alone, on a document read once.
void BM_Convert(benchmark::State& state) {
  if (!haveDocument(state)) return;
  const Json document = vexlo::core::readJson(documentText());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        openapi::convertOpenApiDocument(document, "https://docs.github.com/", std::nullopt, std::nullopt));
  }
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
