// Fuzz target: the fast flat-JSON reader against the full JSON parser. The fast reader may decline
// any text (callers then use the full parser), but what it accepts must be JSON that the full parser
// accepts, with the same members and values: otherwise a column would read differently depending on
// which reader took it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/db/internal/flat_json.h"
#include "core/json.h"

namespace {

using vexlo::core::db::FlatObject;
using vexlo::core::db::FlatValue;

bool sameValue(const FlatValue& flat, const vexlo::core::Json& full) {
  switch (flat.kind) {
    case FlatValue::Kind::Null: return full.is_null();
    case FlatValue::Kind::Bool: return full.is_boolean() && full.get<bool>() == flat.boolean;
    case FlatValue::Kind::String: return full.is_string() && full.get_ref<const std::string&>() == flat.str();
    case FlatValue::Kind::Number:
      // Whole numbers must be exact; the reader declines what does not fit, never reads it as infinite.
      if (flat.integral && !(full.is_number_integer() && full.get<std::int64_t>() == flat.integer)) return false;
      return full.is_number() && std::isfinite(flat.number) && full.get<double>() == flat.number;
  }
  return false;
}

bool sameObject(const FlatObject& flat, const vexlo::core::Json& full) {
  if (!full.is_object()) return false;
  for (const auto& [key, value] : flat) {
    auto it = full.find(std::string(key));
    if (it == full.end()) return false;
    // Later duplicates win in both readers.
    if (!sameValue(*vexlo::core::db::flatMember(flat, key), *it)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto object = vexlo::core::db::parseFlatObject(text)) {
    const vexlo::core::Json full = vexlo::core::Json::parse(text, nullptr, false);
    if (full.is_discarded() || !sameObject(*object, full)) std::abort();
  }
  if (auto list = vexlo::core::db::parseFlatObjectList(text)) {
    const vexlo::core::Json full = vexlo::core::Json::parse(text, nullptr, false);
    if (full.is_discarded() || !full.is_array() || full.size() != list->size()) std::abort();
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!sameObject((*list)[i], full[i])) std::abort();
    }
  }
  return 0;
}
