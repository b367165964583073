// Fuzz target: the flat column reader against the JSON codec, column by column. The flat reader may
// decline any text (row mapping then uses the codec), but what it takes must decode to the record
// the codec gives for the same text: otherwise a stored row would read differently depending on
// which decoder took it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/column_decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const vexlo::testing::ColumnDecoders& d : vexlo::testing::columnDecoders()) {
    const auto fast = d.fast(vexlo::testing::columnRow(d.column, text));
    if (!fast) continue;
    if (vexlo::testing::maskFreshIds(*fast, text) != vexlo::testing::maskFreshIds(d.codec(text), text)) std::abort();
  }
  return 0;
}
