// Example generation: the order of the rules, references (cycles included), OpenAPI 3.1 forms, the
// limits that keep hostile documents small, and parameter examples as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interop/openapi/schema_example.h"

namespace vexlo::interop::openapi {
namespace {

using core::Json;

// Schemas the cases refer to.
const Json kDocument = Json::parse(R"({
  "components": {
    "schemas": {
      "Id": {"type": "string", "format": "uuid"},
      "Pet": {"type": "object", "properties": {"id": {"$ref": "#/components/schemas/Id"}, "age": {"type": "integer"}}},
      "Node": {"type": "object", "properties": {"value": {"type": "integer"}, "next": {"$ref": "#/components/schemas/Node"}}},
      "Tree": {"properties": {"children": {"type": "array", "items": {"$ref": "#/components/schemas/Tree"}}}},
      "Person": {"properties": {"name": {"type": "string"}, "employer": {"$ref": "#/components/schemas/Company"}}},
      "Company": {"properties": {"ceo": {"$ref": "#/components/schemas/Person"}}},
      "Alias": {"$ref": "#/components/schemas/Id"},
      "Loop": {"$ref": "#/components/schemas/Loop"},
      "a/b~c": {"type": "boolean"},
      "Text": "plain"
    }
  }
})");

// Each case pairs a schema with the example expected from it, and the order of the cases traces
// which rule wins. An "example" member wins even when it is null, then the first of a non-empty
// "examples", then "default", then "const" and the first "enum" value. "allOf" merges the parts'
// properties, and a later part overrides an earlier one. "oneOf" is taken before "anyOf", and
// after that the type and format decide.
TEST(ExampleGenerator, FirstRuleThatAppliesDecides) {
  // Both members are JSON text; the expected example is parsed at the check, so any JSON value,
  // null included, can be expected.
  struct Case {
    const char* schema;
    const char* example;  // JSON
  };
  // In the second "allOf" case the null-typed part is passed over and the later "example" ("y")
  // beats the earlier ("x"). An "allOf" holding only a null-typed part gives an empty object, not
  // null.
  const std::vector<Case> cases = {
      {R"({"example": {"a": 1}, "examples": [2], "default": 3, "type": "string"})", R"({"a":1})"},
      {R"({"example": null, "type": "string"})", "null"},
      {R"({"examples": ["first", "second"], "default": "d"})", R"("first")"},
      {R"({"examples": [], "default": "d"})", R"("d")"},
      {R"({"const": "fixed", "default": "d"})", R"("fixed")"},
      {R"({"default": false, "enum": [true]})", "false"},
      {R"({"enum": ["available", "sold"], "type": "string"})", R"("available")"},
      {R"({"allOf": [{"properties": {"a": {"type": "integer"}}}, {"properties": {"b": {"type": "boolean"}, "a": {"example": 5}}}]})",
       R"({"a":5,"b":false})"},
      {R"({"allOf": [{"type": "string", "example": "x"}, {"type": "string"}, {"example": "y"}, {"type": "null"}]})",
       R"("y")"},
      {R"({"allOf": [{"type": "null"}]})", "{}"},
      {R"({"oneOf": [{"type": "integer"}, {"type": "string"}], "anyOf": [{"type": "boolean"}]})", "0"},
      {R"({"anyOf": [{"type": "boolean"}]})", "false"},
      {R"({"type": "array", "items": {"type": "string", "format": "date"}})", R"(["2026-01-01"])"},
      {R"({"items": {"type": "number"}})", "[0]"},
      {R"({"type": "array"})", "[]"},
      {R"({"type": "object"})", "{}"},
      {R"({"properties": {"when": {"type": "string", "format": "date-time"}, "mail": {"type": "string", "format": "email"}}})",
       R"({"when":"2026-01-01T00:00:00.000Z","mail":"user@example.com"})"},
      {R"({"type": "string", "format": "uri"})", R"("https://example.com")"},
      {R"({"type": "string", "format": "url"})", R"("https://example.com")"},
      {R"({"type": "string", "format": "byte"})", R"("")"},
      {R"({"type": "integer", "format": "int64"})", "0"},
      {R"({"type": "boolean"})", "false"},
      {R"({"type": "null"})", "null"},
      {R"({"type": "mystery"})", "{}"},
      {R"({})", "{}"},
      // OpenAPI 3.1: type lists name their non-null type first or last.
      {R"({"type": ["null", "integer"]})", "0"},
      {R"({"type": ["string", "null"], "format": "uuid"})", R"("00000000-0000-0000-0000-000000000000")"},
      {R"({"type": ["null"]})", "null"},
      {R"({"type": ["object", "null"], "properties": {"n": {"type": ["number", "null"]}}})", R"({"n":0})"},
      // References: followed inside the document, the keys beside them winning.
      {R"({"$ref": "#/components/schemas/Pet"})", R"({"id":"00000000-0000-0000-0000-000000000000","age":0})"},
      {R"({"$ref": "#/components/schemas/Alias"})", R"("00000000-0000-0000-0000-000000000000")"},
      {R"({"$ref": "#/components/schemas/Id", "example": "given"})", R"("given")"},
      {R"({"$ref": "#/components/schemas/a~1b~0c"})", "false"},
      {R"({"$ref": "#/components/schemas/Missing", "type": "integer"})", "0"},
      {R"({"$ref": "other.yaml#/Pet"})", "{}"},
      {R"({"$ref": "#/components/schemas/Text"})", "{}"},
      // A schema that refers to itself ends in an empty object where the reference repeats.
      {R"({"$ref": "#/components/schemas/Node"})", R"({"value":0,"next":{}})"},
      {R"({"$ref": "#/components/schemas/Tree"})", R"({"children":[{}]})"},
      {R"({"$ref": "#/components/schemas/Person"})", R"({"name":"","employer":{"ceo":{}}})"},
      {R"({"$ref": "#/components/schemas/Loop"})", "{}"},
      // Each branch follows a reference once on its own path, so siblings both expand.
      {R"({"properties": {"a": {"$ref": "#/components/schemas/Pet"}, "b": {"$ref": "#/components/schemas/Pet"}}})",
       R"({"a":{"id":"00000000-0000-0000-0000-000000000000","age":0},"b":{"id":"00000000-0000-0000-0000-000000000000","age":0}})"},
      // Values that are no schema objects.
      {"null", "null"},
      {R"("text")", R"("text")"},
      {"[1, 2]", "{}"},
      {R"({"properties": {"literal": 7}})", R"({"literal":7})"},
  };
  // One generator bound to kDocument serves every case, so each "$ref" here resolves against the
  // schemas declared at the top of the file.
  ExampleGenerator generator(kDocument);
  for (const Case& c : cases) {
    // Both sides are parsed and dumped before comparing, so the check compares serialised text;
    // the schema text is streamed as the failure message to say which case broke.
    EXPECT_EQ(generator.example(Json::parse(c.schema)).dump(), Json::parse(c.example).dump()) << c.schema;
  }
}

// Checks two limits: a per-example node budget and a budget shared by every call on one generator.
// Also checks a nesting limit that cuts off both deep schemas and deep example values.
TEST(ExampleGenerator, StaysSmallOnDocumentsThatFanOutOrNestDeeply) {
  // S0 has two properties of type S1, S1 two of type S2, …: no reference repeats on any path, but
  // the full example would hold 2^40 values.
  Json document = {{"components", {{"schemas", Json::object()}}}};
  // S0 to S39 each get properties "a" and "b" that both refer to the next schema, so S0 fans out
  // into 2^40 leaf values.
  for (int i = 0; i < 40; ++i) {
    const std::string next = "#/components/schemas/S" + std::to_string(i + 1);
    document["components"]["schemas"]["S" + std::to_string(i)] = {
        {"properties", {{"a", {{"$ref", next}}}, {"b", {{"$ref", next}}}}}};
  }
  // The leaf schema: a full expansion would end each of the 2^40 paths in an integer.
  document["components"]["schemas"]["S40"] = {{"type", "integer"}};
  ExampleGenerator fanOut(document);
  const Json wide = fanOut.example({{"$ref", "#/components/schemas/S0"}});
  // The bound allows about 20 characters of dump per node, so it shows the output stays near
  // kMaxExampleNodes values rather than growing with the fan-out.
  EXPECT_LE(wide.dump().size(), 20u * ExampleGenerator::kMaxExampleNodes);
  // The budget cuts the example short without emptying it: at least three levels along the "a"
  // branch are still expanded as objects.
  EXPECT_TRUE(wide["a"]["a"]["a"].is_object());
  // Many operations with such a body share one budget for the whole document.
  std::size_t total = wide.dump().size();
  // One hundred more calls on the same generator, each asking for the same oversized example, add
  // to one running total.
  for (int i = 0; i < 100; ++i) total += fanOut.example({{"$ref", "#/components/schemas/S0"}}).dump().size();
  // The total stays within the document-wide budget, so that budget is kept across calls rather
  // than reset for each one.
  EXPECT_LE(total, 20u * ExampleGenerator::kMaxDocumentExampleNodes);
  // Once the shared budget is spent, a further call gives an empty object.
  EXPECT_EQ(fanOut.example({{"$ref", "#/components/schemas/S0"}}), Json::object());

  // A schema nested far deeper than any real one ends in an empty object, as does an example value
  // nested too deeply to copy.
  std::string deepText;
  // Opens 5000 nested "items" wrappers; the matching 5000 closing braces follow the integer schema
  // on the next line.
  for (int i = 0; i < 5000; ++i) deepText += R"({"items":)";
  deepText += R"({"type":"integer"})" + std::string(5000, '}');
  const Json deep = Json::parse(deepText);
  // An empty document is enough here because the deep schema holds no references.
  ExampleGenerator nested(Json::object());
  Json value = nested.example(deep);
  int depth = 0;
  // Walks down the nested arrays the generator made, one per "items" level it followed, counting
  // them. The element is copied before the assignment so that value is not assigned from a
  // reference into its own contents.
  while (value.is_array()) {
    value = Json(value.front());
    ++depth;
  }
  // The generator stops after kMaxDepth + 1 array levels and puts an empty object where the next
  // level would be.
  EXPECT_EQ(depth, ExampleGenerator::kMaxDepth + 1);
  EXPECT_EQ(value, Json::object());

  // An "example" value of 5000 nested arrays is too deep to copy, so the whole example becomes an
  // empty object rather than a truncated copy.
  const Json deepExample = Json::parse(R"({"example":)" + std::string(5000, '[') + std::string(5000, ']') + "}");
  EXPECT_EQ(nested.example(deepExample), Json::object());
  // A shallow nested example is copied as given, so the depth check only cuts in for deep values.
  EXPECT_EQ(nested.example(Json{{"example", Json::array({1, Json::array({2})})}}), Json::parse("[1,[2]]"));
}

// Turns a parameter into the text sent for it. Scalars print as their JSON text, with an integral
// number shown without a fraction (3.0 gives "3"), and arrays join with commas. Objects print as
// JSON, and a null "example" falls through to the schema. A boolean schema gives "true", while the
// schema example alone gives false. A schema whose example is an object, as a "$ref" to Pet or
// Node gives, yields empty text.
TEST(ParameterExample, GivesTextFromTheParameterOrItsSchema) {
  struct Case {
    const char* parameter;
    const char* text;
  };
  const std::vector<Case> cases = {
      {R"({"in": "query", "name": "limit", "schema": {"type": "integer"}})", "0"},
      {R"({"in": "query", "name": "ratio", "schema": {"type": "number"}})", "0"},
      {R"({"in": "query", "name": "flag", "schema": {"type": "boolean"}})", "true"},
      {R"({"in": "query", "name": "q", "schema": {"type": "string"}})", ""},
      {R"({"in": "query", "name": "q"})", ""},
      {R"({"in": "query", "name": "q", "example": "given", "schema": {"example": "schema", "default": "d"}})", "given"},
      {R"({"in": "query", "name": "q", "schema": {"example": 2.5, "default": "d"}})", "2.5"},
      {R"({"in": "query", "name": "q", "schema": {"default": 20, "type": "integer"}})", "20"},
      {R"({"in": "query", "name": "q", "schema": {"default": 3.0}})", "3"},
      {R"({"in": "query", "name": "q", "example": false})", "false"},
      {R"({"in": "query", "name": "q", "example": ["a", "b", 3]})", "a,b,3"},
      {R"({"in": "query", "name": "q", "example": {"k": "v"}})", R"({"k":"v"})"},
      {R"({"in": "query", "name": "q", "example": null, "schema": {"default": "d"}})", "d"},
      {R"({"in": "query", "name": "q", "schema": {"examples": ["x1"], "type": "string"}})", "x1"},
      {R"({"in": "query", "name": "q", "schema": {"const": "c"}})", "c"},
      {R"({"in": "query", "name": "q", "schema": {"type": ["integer", "null"]}})", "0"},
      {R"({"in": "query", "name": "q", "schema": {"$ref": "#/components/schemas/Pet"}})", ""},
      {R"({"in": "query", "name": "q", "schema": {"$ref": "#/components/schemas/Node"}})", ""},
      // Swagger 2.0 parameters carry their type and default themselves.
      {R"({"in": "query", "name": "limit", "type": "integer"})", "0"},
      {R"({"in": "query", "name": "sort", "type": "string", "default": "asc"})", "asc"},
  };
  // Bound to kDocument so the "$ref" parameters resolve to Pet and Node.
  ExampleGenerator generator(kDocument);
  // The result is compared as a plain string, not as JSON.
  for (const Case& c : cases) EXPECT_EQ(parameterExample(Json::parse(c.parameter), generator), c.text) << c.parameter;
}

}  // namespace
}  // namespace vexlo::interop::openapi
