// A fast reader for the flat JSON shapes most columns hold (lists of rows, small objects of scalars).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vexlo::core::db {

// One scalar value. Strings without escapes point into the source text; others are decoded.
struct FlatValue {
  enum class Kind { Null, Bool, Number, String };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;         // every number, finite
  bool integral = false;     // written without fraction or exponent, and within 64 signed bits
  std::int64_t integer = 0;  // the exact value when integral
  bool escaped = false;
  std::string_view raw;  // the string when not escaped; valid while the source text lives
  std::string decoded;   // the string when escaped
  std::string_view str() const { return escaped ? std::string_view(decoded) : raw; }
};

using FlatObject = std::vector<std::pair<std::string_view, FlatValue>>;

// The value of the last member named `key` (later duplicates win, as in the full parser).
inline const FlatValue* flatMember(const FlatObject& object, std::string_view key) {
  for (auto it = object.rbegin(); it != object.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

// Parses an object whose values are all scalars. Nothing when the text is anything else (nested
// values, syntax errors, escaped keys): callers then fall back to the full JSON parser, so
// results never differ, only the speed.
std::optional<FlatObject> parseFlatObject(std::string_view text);
// Parses an array whose items are all flat objects; likewise nothing otherwise.
std::optional<std::vector<FlatObject>> parseFlatObjectList(std::string_view text);

}  // namespace vexlo::core::db
