// JSON check, beautify and colouring benchmarks: a 200 KB and a 10 MB minified response body (and the 10 MB one
// with a placeholder in every record), the beautified 200 KB body and 200 KB of XML coloured, and the floors of the
// same run.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json.h"
#include "core/json_reader.h"
#include "core/syntax/highlight.h"
#include "core/syntax/json_beautify.h"
#include "core/syntax/json_check.h"

namespace {

using namespace vexlo::core;
using namespace vexlo::core::syntax;

// Records like those of a typical API listing, minified, until the text reaches `bytes`.
std::string generate(std::size_t bytes, bool placeholders) {
  std::string text = "{\"total\":0,\"items\":[";
  for (int i = 0; text.size() < bytes; ++i) {
    if (i > 0) text += ',';
    const std::string n = std::to_string(i);
    text += "{\"id\":" + n + ",\"uuid\":\"3f2b8c1e-" + n + "-4a7d-9e0f-1b2c3d4e5f60\",\"name\":\"User " + n +
            "\",\"email\":\"user" + n + "@example.com\",\"active\":" + (i % 3 ? "true" : "false") +
            ",\"score\":" + std::to_string(i % 1000) + ".25,\"balance\":-1.5e3,\"tags\":[\"alpha\",\"b\\u00e9ta\"]," +
            "\"address\":{\"city\":\"Z\u00fcrich\",\"zip\":\"8001\",\"geo\":[47.37,8.54]},\"manager\":null," +
            "\"token\":" + (placeholders ? "{{token}}" : "\"t-" + n + "\"") + "}";
  }
  return text + "]}";
}

const std::string& body(benchmark::State& state) {
  static const std::string small = generate(200'000, false);
  static const std::string large = generate(10'000'000, false);
  static const std::string largeWithPlaceholders = generate(10'000'000, true);
  switch (state.range(0)) {
    case 0: return small;
    case 1: return large;
    default: return largeWithPlaceholders;
  }
}

void label(benchmark::State& state, const std::string& text) {
  state.SetLabel(std::to_string(text.size() / 1000) + " KB" + (state.range(0) == 2 ? " with placeholders" : ""));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_CheckJson(benchmark::State& state) {
  const std::string& text = body(state);
  for (auto _ : state) benchmark::DoNotOptimize(checkJson(text));
  label(state, text);
}
BENCHMARK(BM_CheckJson)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_BeautifyJson(benchmark::State& state) {
  const std::string& text = body(state);
  for (auto _ : state) benchmark::DoNotOptimize(beautifyJson(text));
  label(state, text);
}
BENCHMARK(BM_BeautifyJson)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The colouring runs on the beautified text, as the response viewer shows it.
void BM_HighlightJson(benchmark::State& state) {
  const QString text = QString::fromStdString(*beautifyJson(body(state)));
  for (auto _ : state) benchmark::DoNotOptimize(highlightJson(text));
  state.SetLabel(std::to_string(text.size() / 1000) + "k UTF-16 units beautified from " +
                 std::to_string(body(state).size() / 1000) + " KB");
}
BENCHMARK(BM_HighlightJson)->Arg(0)->Unit(benchmark::kMillisecond);

// Markup of the same size, one element per record with attributes, a comment now and then.
void BM_HighlightXml(benchmark::State& state) {
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<items>\n");
  for (int i = 0; text.size() < 200'000; ++i) {
    const QString n = QString::number(i);
    if (i % 50 == 0) text += QStringLiteral("  <!-- page ") + n + QStringLiteral(" -->\n");
    text += QStringLiteral("  <item id=\"") + n + QStringLiteral("\" active='true'>\n    <name lang=\"en\">User ") + n +
            QStringLiteral("</name>\n    <email>user") + n + QStringLiteral("@example.com</email>\n  </item>\n");
  }
  text += QStringLiteral("</items>\n");
  for (auto _ : state) benchmark::DoNotOptimize(highlightXml(text));
  state.SetLabel(std::to_string(text.size() / 1000) + "k UTF-16 units");
}
BENCHMARK(BM_HighlightXml)->Unit(benchmark::kMillisecond);

// Floors. Touching every byte once: the least any pass over the text costs.
void BM_FloorCopy(benchmark::State& state) {
  const std::string& text = body(state);
  for (auto _ : state) {
    std::string copy = text;
    benchmark::DoNotOptimize(copy.data());
  }
  label(state, text);
}
BENCHMARK(BM_FloorCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The library's validating pass (no tree built): what a checker built on it would cost.
void BM_FloorNlohmannAccept(benchmark::State& state) {
  const std::string& text = body(state);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::accept(text));
  label(state, text);
}
BENCHMARK(BM_FloorNlohmannAccept)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The parse and rewrite the re-indent replaces (and which would change 1.0 and large integers).
void BM_FloorParseAndDump(benchmark::State& state) {
  const std::string& text = body(state);
  for (auto _ : state) benchmark::DoNotOptimize(readJson(text).dump(2));
  label(state, text);
}
BENCHMARK(BM_FloorParseAndDump)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
