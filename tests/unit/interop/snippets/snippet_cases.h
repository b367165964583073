// Helpers of the snippet tests: requests written as their stored JSON, rendered for a target, and
// the table row every family's expected-output table uses.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/records/record_json.h"
#include "interop/snippets/snippet_model.h"
#include "interop/snippets/targets.h"

namespace vexlo::test {

inline core::records::Request requestFrom(std::string_view json) {
  return core::records::requestFromJson(core::Json::parse(json));
}

// The snippet of `request` for `target`; `settings` is a settings object as stored (or empty for the
// defaults), `collectionAuth` the auth of the request's collection (none: no collection).
inline std::string render(std::string_view target, const core::records::Request& request,
                          std::string_view settings = "{}", std::optional<std::string_view> collectionAuth = {}) {
  std::optional<core::records::RequestAuth> auth;
  if (collectionAuth) auth = core::records::requestAuthFromJson(core::Json::parse(*collectionAuth), "none");
  const auto model = interop::snippets::buildSnippetRequest(request, auth);
  const auto text = interop::snippets::generateSnippet(
      target, model, interop::snippets::normalizeSettings(core::Json::parse(settings)));
  return text.value_or("<unknown target>");
}

// One row of a family's table: a request (stored JSON), the settings as stored, the exact text.
struct SnippetCase {
  const char* name;
  const char* target;
  const char* request;
  const char* settings;
  const char* expected;
};

inline void expectRendered(const SnippetCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(render(c.target, requestFrom(c.request), c.settings), c.expected);
}

// Requests used by several tables.
inline constexpr const char* kJsonPost = R"({"method":"POST","url":"https://api.example.com/users",
  "headers":[{"key":"Content-Type","value":"application/json","enabled":true}],
  "body":{"mode":"raw","rawLanguage":"json","raw":"{\"name\":\"Ada\"}"}})";
inline constexpr const char* kPlainGet = R"({"method":"GET","url":"https://api.example.com/users"})";

}  // namespace vexlo::test
