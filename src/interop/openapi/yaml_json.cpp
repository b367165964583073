// YAML to JSON through yaml-cpp, with the scalar rules of YAML 1.2's core schema.
#include "interop/openapi/yaml_json.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace vexlo::interop::openapi {

namespace {

using core::Json;

// Aliases may repeat a subtree any number of times ("billion laughs"), and an alias may even sit
// inside its own anchor: the tree is built under a node budget and a depth limit instead.
constexpr int kMaxDepth = 256;
constexpr std::size_t kMinNodeBudget = 100000;
constexpr std::size_t kNodesPerInputByte = 4;

const std::string kStrTag = "tag:yaml.org,2002:str";

bool isDigits(std::string_view text, int base) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [base](char c) {
    if (c >= '0' && c <= '9') return c - '0' < base;
    if (base != 16) return false;
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// [-+]? ( . digits | digits ( . digits? )? ) ( [eE] [-+]? digits )?
bool isFloatText(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const bool hasInt = i > intStart;
  bool hasFraction = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t fractionStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    hasFraction = i > fractionStart;
  }
  if (!hasInt && !hasFraction) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t expStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == expStart) return false;
  }
  return i == text.size();
}

// A finite number from text that isFloatText accepted (from_chars reads neither a leading "+" nor
// a locale's decimal comma, which is why it is used instead of strtod).
std::optional<double> readDouble(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

Json integerOrNumber(std::string_view digits, int base, bool negative, std::string_view original) {
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error == std::errc() && end == digits.data() + digits.size()) {
    if (!negative && magnitude <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(magnitude);
    if (!negative) return magnitude;
    if (magnitude <= static_cast<std::uint64_t>(INT64_MAX)) return -static_cast<std::int64_t>(magnitude);
    if (magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1) return INT64_MIN;
  }
  // Too large for 64 bits: a decimal still reads as a (rounded) number, as a JSON reader would.
  if (base == 10) {
    if (std::optional<double> value = readDouble(original)) return *value;
  }
  return std::string(original);
}

Json plainScalar(const std::string& text) {
  if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL") return nullptr;
  if (text == "true" || text == "True" || text == "TRUE") return true;
  if (text == "false" || text == "False" || text == "FALSE") return false;
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (isDigits(body, 10)) return integerOrNumber(body, 10, negative, text);
  if (text.size() > 2 && text[0] == '0' && text[1] == 'o' && isDigits(std::string_view(text).substr(2), 8)) {
    return integerOrNumber(std::string_view(text).substr(2), 8, false, text);
  }
  if (text.size() > 2 && text[0] == '0' && text[1] == 'x' && isDigits(std::string_view(text).substr(2), 16)) {
    return integerOrNumber(std::string_view(text).substr(2), 16, false, text);
  }
  if (isFloatText(text)) {
    if (std::optional<double> value = readDouble(text)) return *value;
  }
  // .inf and .nan have no JSON form; they stay text like every other scalar.
  return text;
}

class Converter {
 public:
  explicit Converter(std::size_t budget) : budget_(budget) {}

  std::optional<Json> convert(const YAML::Node& node, int depth, bool versionsAsText = false) {
    if (depth > kMaxDepth || budget_ == 0) return std::nullopt;
    --budget_;
    switch (node.Type()) {
      case YAML::NodeType::Undefined:
      case YAML::NodeType::Null: return Json(nullptr);
      case YAML::NodeType::Scalar:
        // Quoted and block scalars carry the non-specific tag "!": always text.
        if (node.Tag() == "!" || node.Tag() == kStrTag) return Json(node.Scalar());
        return plainScalar(node.Scalar());
      case YAML::NodeType::Sequence: {
        Json list = Json::array();
        for (const YAML::Node& item : node) {
          std::optional<Json> value = convert(item, depth + 1);
          if (!value) return std::nullopt;
          list.push_back(std::move(*value));
        }
        return list;
      }
      case YAML::NodeType::Map: {
        Json object = Json::object();
        // Room first: an ordered object copies its members, subtrees and all, each time it grows.
        object.get_ref<Json::object_t&>().reserve(node.size());
        for (const auto& entry : node) {
          std::optional<std::string> key = keyText(entry.first, depth + 1);
          if (!key) return std::nullopt;
          std::optional<Json> value;
          if (versionsAsText && entry.second.IsScalar() && (*key == "openapi" || *key == "swagger")) {
            value = Json(entry.second.Scalar());
          } else {
            value = convert(entry.second, depth + 1);
          }
          if (!value) return std::nullopt;
          // A repeated key keeps its first place and takes the later value, as JSON readers do.
          object[*key] = std::move(*value);
        }
        return object;
      }
    }
    return Json(nullptr);
  }

 private:
  // Keys are names: a scalar key keeps its text (200 stays "200"); a sequence or mapping used as a
  // key, which JSON cannot express, is named by its JSON text.
  std::optional<std::string> keyText(const YAML::Node& key, int depth) {
    if (key.IsScalar()) return key.Scalar();
    if (key.IsNull()) return std::string(key.Scalar().empty() ? "null" : key.Scalar());
    std::optional<Json> value = convert(key, depth);
    if (!value) return std::nullopt;
    return value->dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  std::size_t budget_;
};

}  // namespace

std::optional<core::Json> yamlToJson(std::string_view text) {
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  try {
    Converter converter(std::max(kMinNodeBudget, text.size() * kNodesPerInputByte));
    return converter.convert(root, 0, true);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace vexlo::interop::openapi
