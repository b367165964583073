// Example generation from OpenAPI 2.0, 3.0 and 3.1 schemas.
#include "interop/openapi/schema_example.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/url/percent_encoding.h"

namespace vexlo::interop::openapi {

namespace {

using core::Json;

// An example or default copied out of the document may be nested arbitrarily deep; copying and
// writing JSON recurse, so a value deeper than this is not used.
constexpr int kMaxValueDepth = 128;

// Same lookup as the importer's: null unless `object` is an object holding `key`.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Walks every value, failing once any one sits more than kMaxValueDepth levels below the start;
// with depth 0 at the root, a leaf inside 129 nested arrays fails. valueText checks this before it
// recurses or writes JSON.
bool depthWithin(const Json& value, int depth) {
  if (depth > kMaxValueDepth) return false;
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (!depthWithin(child, depth + 1)) return false;
    }
  } else if (value.is_array()) {
    for (const Json& child : value) {
      if (!depthWithin(child, depth + 1)) return false;
    }
  }
  return true;
}

// The number of values in `value` (itself included), or nothing when it nests deeper than
// kMaxValueDepth: copying and writing JSON recurse, so such a value is not used.
std::optional<std::size_t> valueCount(const Json& value, int depth = 0) {
  if (depth > kMaxValueDepth) return std::nullopt;
  // Counts by recursion over the children, an object's members read as their values: {"a": [1, 2]}
  // counts the object, the array and its two numbers, 4.
  std::size_t count = 1;
  if (value.is_structured()) {
    for (const Json& child : value) {
      const std::optional<std::size_t> inner = valueCount(child, depth + 1);
      if (!inner) return std::nullopt;
      count += *inner;
    }
  }
  return count;
}

// One "/"-separated segment of a "#/" pointer: percent-decoded (it sits in a URI fragment), then
// "~1" and "~0" read as "/" and "~".
std::string pointerSegment(std::string_view raw) {
  // Percent-decoding runs first, then each "~0" or "~1" pair is consumed whole: "a~1b" reads
  // "a/b", and "~01" reads "~1", not "/".
  std::string decoded = raw.find('%') == std::string_view::npos ? std::string(raw) : core::url::percentDecode(raw);
  std::string out;
  out.reserve(decoded.size());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] == '~' && i + 1 < decoded.size() && (decoded[i + 1] == '0' || decoded[i + 1] == '1')) {
      out += decoded[i + 1] == '1' ? '/' : '~';
      ++i;
    } else {
      out += decoded[i];
    }
  }
  return out;
}

// Unknown or missing formats give the empty string.
std::string formatExample(std::string_view format) {
  if (format == "date-time") return "2026-01-01T00:00:00.000Z";
  if (format == "date") return "2026-01-01";
  if (format == "uuid") return "00000000-0000-0000-0000-000000000000";
  if (format == "email") return "user@example.com";
  if (format == "uri" || format == "url") return "https://example.com";
  return "";
}

// Used by allOfExample to skip parts that say nothing; an empty object is not listed because
// objects are merged separately.
bool isEmptyExample(const Json& value) {
  return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty()) ||
         (value.is_array() && value.empty());
}

}  // namespace

// A schema with its "#/" references followed: the keys written beside a reference override the
// keys of its target, so a key is looked up from the outermost layer in.
struct ExampleGenerator::Resolved {
  // layers[0] is the schema as written and each later layer the target of the one before, so a key
  // beside a reference is found before the same key in its target.
  std::vector<const Json*> layers;
  const Json* get(const char* key) const {
    for (const Json* layer : layers) {
      if (const Json* value = member(*layer, key)) return value;
    }
    return nullptr;
  }
};

// Only local "#/" pointers resolve. Each is walked segment by segment from the document root, e.g.
// "#/components/schemas/Pet"; an array segment must be all digits and under ten characters, as in
// "#/parameters/0". Results, misses included, are cached by pointer text.
const Json* ExampleGenerator::target(std::string_view pointer) {
  if (!pointer.starts_with("#/")) return nullptr;
  const std::string key(pointer);
  if (const auto cached = targets_.find(key); cached != targets_.end()) return cached->second;
  const Json* node = &document_;
  std::string_view rest = pointer.substr(2);
  while (node) {
    const std::size_t slash = rest.find('/');
    const std::string segment = pointerSegment(rest.substr(0, slash));
    if (node->is_object()) {
      const auto it = node->find(segment);
      node = it == node->end() ? nullptr : &*it;
    } else if (node->is_array()) {
      std::size_t index = 0;
      const bool digits = !segment.empty() && segment.size() < 10 &&
                          std::all_of(segment.begin(), segment.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (digits) index = std::stoul(segment);
      node = digits && index < node->size() ? &(*node)[index] : nullptr;
    } else {
      node = nullptr;
    }
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  targets_.emplace(key, node);
  return node;
}

// Linear search of the references being expanded along exampleAt's current path.
bool ExampleGenerator::followed(std::string_view ref) const {
  return std::find(followed_.begin(), followed_.end(), ref) != followed_.end();
}

// Returns the last object target of a chain of references; the keys beside each reference are not
// kept. It stops at a non-text $ref, a pointer that does not resolve or resolves to a non-object,
// or a target already visited: for A → B → A it returns B.
const Json& ExampleGenerator::dereference(const Json& value) {
  const Json* node = &value;
  std::vector<const Json*> seen;
  while (const Json* ref = member(*node, "$ref")) {
    if (!ref->is_string()) break;
    const Json* next = target(ref->get_ref<const std::string&>());
    if (!next || !next->is_object() || std::find(seen.begin(), seen.end(), next) != seen.end()) break;
    seen.push_back(next);
    node = next;
  }
  return *node;
}

// Each top-level example may spend at most kMaxExampleNodes units and never more than the document
// still has left.
void ExampleGenerator::startExample() {
  followed_.clear();
  budget_ = exampleStart_ = std::min(kMaxExampleNodes, documentBudget_);
}

// Charges the document with what this example spent: starting at 1000 and ending with 700 left
// lowers documentBudget_ by 300.
void ExampleGenerator::endExample() { documentBudget_ -= exampleStart_ - budget_; }

Json ExampleGenerator::example(const Json& schema) {
  startExample();
  Json value = exampleAt(schema, 0);
  endExample();
  return value;
}

Json ExampleGenerator::copied(const Json& value) {
  startExample();
  Json copy = taken(value);
  endExample();
  return copy;
}

// Each call spends one unit; past kMaxDepth or with the budget gone it gives an empty object,
// which ends the recursion.
Json ExampleGenerator::exampleAt(const Json& schema, int depth) {
  if (depth > kMaxDepth || budget_ == 0) return Json::object();
  --budget_;
  if (!schema.is_object()) {
    if (schema.is_array()) return Json::object();
    return schema;  // null stays null; text, numbers and booleans are their own example
  }

  // Every reference followed here is forgotten again when this schema is done, so that siblings
  // and the rest of the document may follow it once more.
  struct Unwind {
    // The destructor runs on every return below, restoring followed_ to its size on entry.
    std::vector<std::string_view>& stack;
    std::size_t mark;
    ~Unwind() { stack.resize(mark); }
  } unwind{followed_, followed_.size()};

  Resolved resolved;
  const Json* node = &schema;
  // A reference already on followed_ stops the chain, so a schema that refers to itself is
  // expanded once per path and then contributes only the keys collected so far.
  while (true) {
    resolved.layers.push_back(node);
    const Json* ref = member(*node, "$ref");
    if (!ref || !ref->is_string()) break;
    const std::string& text = ref->get_ref<const std::string&>();
    if (!text.starts_with("#/") || followed(text)) break;
    const Json* next = target(text);
    if (!next) break;
    followed_.push_back(text);
    // A reference to something other than an object contributes nothing but the keys beside it.
    if (!next->is_object()) break;
    node = next;
  }

  // Explicit values come first, in this order: example, first of examples, const, default, first
  // of enum; each is copied through taken so its size is charged.
  if (const Json* value = resolved.get("example")) return taken(*value);
  if (const Json* value = resolved.get("examples"); value && value->is_array() && !value->empty()) {
    return taken(value->front());
  }
  if (const Json* value = resolved.get("const")) return taken(*value);
  if (const Json* value = resolved.get("default")) return taken(*value);
  if (const Json* value = resolved.get("enum"); value && value->is_array() && !value->empty()) {
    return taken(value->front());
  }
  // Composition next: allOf merges all parts, while oneOf and anyOf use only their first choice.
  if (const Json* parts = resolved.get("allOf"); parts && parts->is_array() && !parts->empty()) {
    return allOfExample(*parts, depth);
  }
  if (const Json* choices = resolved.get("oneOf"); choices && choices->is_array() && !choices->empty()) {
    return exampleAt(choices->front(), depth + 1);
  }
  if (const Json* choices = resolved.get("anyOf"); choices && choices->is_array() && !choices->empty()) {
    return exampleAt(choices->front(), depth + 1);
  }
  const std::string type = schemaType(resolved.get("type"));
  const Json* items = resolved.get("items");
  // items alone makes an array even without a type; the array holds one example item.
  if (type == "array" || items) {
    Json list = Json::array();
    if (items) list.push_back(exampleAt(*items, depth + 1));
    return list;
  }
  const Json* properties = resolved.get("properties");
  if (type == "object" || properties) {
    Json object = Json::object();
    if (properties && properties->is_object()) {
      // Room first: an ordered object copies its members, subtrees and all, each time it grows.
      object.get_ref<Json::object_t&>().reserve(properties->size());
      for (const auto& [name, property] : properties->items()) object[name] = exampleAt(property, depth + 1);
    }
    return object;
  }
  // Numbers give 0, booleans false, null null, strings the example of their format or ""; anything
  // else, including no type, gives an empty object.
  if (type == "integer" || type == "number") return 0;
  if (type == "boolean") return false;
  if (type == "null") return nullptr;
  if (type == "string") {
    const Json* format = resolved.get("format");
    return formatExample(format && format->is_string() ? format->get_ref<const std::string&>() : std::string());
  }
  return Json::object();
}

// Object parts are merged with later parts winning: [{a:1}, {a:2, b:3}] gives {a:2, b:3}. Only
// when no part yields an object is the last non-empty other value used, else an empty object.
Json ExampleGenerator::allOfExample(const Json& parts, int depth) {
  std::vector<Json> objects;
  Json lastOther;
  bool haveOther = false;
  for (const Json& part : parts) {
    Json value = exampleAt(part, depth + 1);
    if (value.is_object()) {
      objects.push_back(std::move(value));
    } else if (!isEmptyExample(value)) {
      lastOther = std::move(value);
      haveOther = true;
    }
  }
  if (!objects.empty()) {
    // Later parts win; room is made first because an ordered object copies its members as it grows.
    std::size_t members = 0;
    for (const Json& object : objects) members += object.size();
    Json merged = Json::object();
    merged.get_ref<Json::object_t&>().reserve(members);
    for (Json& object : objects) {
      for (auto& [key, member] : object.items()) merged[key] = std::move(member);
    }
    return merged;
  }
  if (haveOther) return lastOther;
  return Json::object();
}

// Scalars cost nothing. A structured value costs its value count; one larger than what is left
// empties the budget, so the rest of this example also turns into empty objects, and one nested
// too deep is replaced by an empty object.
Json ExampleGenerator::taken(const Json& value) {
  if (value.is_primitive()) return value;
  // A copied value counts against the budget by its size, so that a small document whose
  // references fan out cannot copy a large example millions of times.
  const std::optional<std::size_t> size = valueCount(value);
  if (!size) return Json::object();
  if (*size > budget_) {
    budget_ = 0;
    return Json::object();
  }
  budget_ -= *size;
  return value;
}

// A list type picks its first text entry other than "null": ["null", "string"] gives "string",
// ["null"] gives "null", and [] or a type of another JSON kind gives "".
std::string schemaType(const Json* type) {
  if (!type) return {};
  if (type->is_string()) return type->get<std::string>();
  if (!type->is_array()) return {};
  bool sawNull = false;
  for (const Json& entry : *type) {
    if (!entry.is_string()) continue;
    if (entry.get_ref<const std::string&>() == "null") {
      sawNull = true;
    } else {
      return entry.get<std::string>();
    }
  }
  return sawNull ? "null" : std::string();
}

std::string valueText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return value.get<std::string>();
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e21) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", number == 0 ? 0.0 : number);
        return text;
      }
      return value.dump();
    }
    // Arrays join their items' text with bare commas, nested ones flattened: [1, ["a", true]]
    // gives "1,a,true"; a too-deep array gives "".
    case Json::value_t::array: {
      if (!depthWithin(value, 0)) return {};
      std::string out;
      bool first = true;
      for (const Json& item : value) {
        if (!first) out += ',';
        first = false;
        out += valueText(item);
      }
      return out;
    }
    // Objects are written as compact JSON, or "{}" when too deep.
    case Json::value_t::object:
      if (!depthWithin(value, 0)) return "{}";
      return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    default: return {};
  }
}

// Order: the parameter's own example, then its dereferenced schema's example, first of examples
// and const, then default from that schema, or from the parameter itself when it has no object
// schema, then "0" for numbers, "true" for booleans, else "". Null values are skipped.
std::string parameterExample(const Json& parameter, ExampleGenerator& generator) {
  const auto usable = [](const Json* value) { return value && !value->is_null(); };
  if (const Json* example = member(parameter, "example"); usable(example)) return valueText(*example);
  const Json* schemaMember = member(parameter, "schema");
  const Json& schema = schemaMember && schemaMember->is_object() ? generator.dereference(*schemaMember) : parameter;
  if (schemaMember && schemaMember->is_object()) {
    if (const Json* example = member(schema, "example"); usable(example)) return valueText(*example);
    if (const Json* examples = member(schema, "examples");
        examples && examples->is_array() && !examples->empty() && !examples->front().is_null()) {
      return valueText(examples->front());
    }
    if (const Json* constant = member(schema, "const"); usable(constant)) return valueText(*constant);
  }
  if (const Json* fallback = member(schema, "default"); usable(fallback)) return valueText(*fallback);
  const std::string type = schemaType(member(schema, "type"));
  if (type == "integer" || type == "number") return "0";
  if (type == "boolean") return "true";
  return "";
}

}  // namespace vexlo::interop::openapi
