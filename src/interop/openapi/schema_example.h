// Example values generated from the schemas of an OpenAPI document.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json.h"

namespace vexlo::interop::openapi {

// Generates examples from schemas of one document, following "#/" references inside it. A
// reference already followed on the way down is not followed again, so a schema that refers to
// itself ends in an empty object where the reference repeats. Keeps a cache of reference targets:
// use one generator per document, on one thread.
class ExampleGenerator {
 public:
  explicit ExampleGenerator(const core::Json& document) : document_(document) {}

  // The example of a schema, by the first rule that applies: `example`, the first of `examples`,
  // `const`, `default`, the first of `enum`, `allOf` merged, the first of `oneOf` or `anyOf`,
  // arrays and objects built from `items` and `properties`, then a value by `type` and `format`.
  core::Json example(const core::Json& schema);
  // A value written in the document (a media type's example) as an example: a copy, or an empty
  // object when it nests too deeply to copy and write safely.
  core::Json copied(const core::Json& value);

  // The object a "#/" reference chain of `value` ends at (requestBody, Example and parameter
  // schema objects written as references), or `value` itself; never loops.
  const core::Json& dereference(const core::Json& value);

  // The target of a "#/…" pointer inside the document, or null when there is none.
  const core::Json* target(std::string_view pointer);

  // Nesting deeper than this ends in an empty object: documents are outside input, and neither a
  // long chain of distinct references nor a deeply nested schema may exhaust the stack.
  static constexpr int kMaxDepth = 64;
  // Values one example may hold (schemas visited plus values copied from the document), and all
  // examples of one document together. References that fan out (A has two properties of type B, B
  // two of type C, …) multiply without repeating on any one path: a few hundred bytes could ask for
  // billions of values. Past these sizes the rest is left as empty objects. Real documents stay far
  // below: GitHub's largest request body holds 45 values, all 342 of them 1,845.
  static constexpr std::size_t kMaxExampleNodes = 10000;
  static constexpr std::size_t kMaxDocumentExampleNodes = 100000;

 private:
  struct Resolved;
  core::Json exampleAt(const core::Json& schema, int depth);
  core::Json allOfExample(const core::Json& parts, int depth);
  // A value copied from the document, counted against the budget.
  core::Json taken(const core::Json& value);
  bool followed(std::string_view ref) const;

  const core::Json& document_;
  std::unordered_map<std::string, const core::Json*> targets_;
  // References followed on the current path from the top schema (a stack: each branch sees the
  // references of its ancestors only).
  std::vector<std::string_view> followed_;
  // Starts an example: its budget is what is left of the document's, up to kMaxExampleNodes.
  void startExample();
  // Ends it: what it used is taken from the document's budget.
  void endExample();

  std::size_t budget_ = kMaxExampleNodes;
  std::size_t exampleStart_ = 0;
  std::size_t documentBudget_ = kMaxDocumentExampleNodes;
};

// The text of a parameter's example: `example`; else its schema's `example` (or, in OpenAPI 3.1,
// the first of `examples`, or `const`), else its `default`; else "0" for integer and number types,
// "true" for boolean, and "" otherwise. Swagger 2.0 parameters carry `type` and `default` on
// themselves and serve as their own schema.
std::string parameterExample(const core::Json& parameter, ExampleGenerator& generator);

// A JSON value as text, the way a script's String() writes it: text itself, whole numbers without
// a fraction, lists joined with ",", null as ""; objects as their JSON text.
std::string valueText(const core::Json& value);

// The type a schema's `type` names: the text itself, or the first entry other than "null" of an
// OpenAPI 3.1 type list ("null" when that is all there is); "" otherwise.
std::string schemaType(const core::Json* type);

}  // namespace vexlo::interop::openapi
