// One field table per record: each field's name, member, default and lenient reading rule, for every decoder.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "core/records/ids.h"
#include "core/records/records.h"

namespace vexlo::core::records::fields {

// A member of a JSON object as a decoder found it. The JSON codec and the flat column reader each
// turn their parse into this and the rules below see nothing else, so the two can differ in how
// they parse text but never in how they read a field.
struct Scalar {
  enum class Kind { Absent, Null, Bool, Number, String, Nested };
  Kind kind = Kind::Absent;
  bool boolean = false;
  double number = 0;         // every number
  bool integral = false;     // a number the parser holds as a whole 64-bit value
  std::int64_t integer = 0;  // that value
  std::string_view text;     // valid while the parsed source lives
};

// ---- rules: what a field reads as, whatever the stored value ----

inline std::string textOr(const Scalar& v, std::string_view fallback) {
  return std::string(v.kind == Scalar::Kind::String ? v.text : fallback);
}

inline OptString optText(const Scalar& v) {
  if (v.kind == Scalar::Kind::String) return std::string(v.text);
  return std::nullopt;
}

// Booleans as stored; a number is true unless zero (older versions wrote flags as 0/1).
inline bool flagOr(const Scalar& v, bool fallback) {
  if (v.kind == Scalar::Kind::Bool) return v.boolean;
  if (v.kind == Scalar::Kind::Number) return v.number != 0;
  return fallback;
}

inline std::optional<double> finiteNumber(const Scalar& v) {
  if (v.kind != Scalar::Kind::Number || !std::isfinite(v.number)) return std::nullopt;
  return v.number;
}

// Whole numbers as stored, others rounded to the nearest. A double beyond the 64-bit range has no
// whole value to round to: damaged, like text.
inline std::int64_t wholeOr(const Scalar& v, std::int64_t fallback) {
  if (v.kind == Scalar::Kind::Number && v.integral) return v.integer;
  const auto d = finiteNumber(v);
  if (!d || std::abs(*d) >= 9.2e18) return fallback;
  return static_cast<std::int64_t>(std::llround(*d));
}

// ---- field kinds: a name, a member and the rule that fills it ----

template <class R>
struct Text {
  std::string_view name;
  std::string R::*member;
  std::string_view fallback;
  void read(R& r, const Scalar& v) const { r.*member = textOr(v, fallback); }
};

template <class R>
struct OptText {
  std::string_view name;
  OptString R::*member;
  void read(R& r, const Scalar& v) const { r.*member = optText(v); }
};

// The id of a list row: a row without one gets a fresh id so that row ids stay usable.
template <class R>
struct RowId {
  std::string_view name;
  std::string R::*member;
  void read(R& r, const Scalar& v) const {
    r.*member = v.kind == Scalar::Kind::String && !v.text.empty() ? std::string(v.text) : newId();
  }
};

// Text that is either `accepted` or, whatever else is stored, `otherwise`.
template <class R>
struct Choice {
  std::string_view name;
  std::string R::*member;
  std::string_view accepted;
  std::string_view otherwise;
  void read(R& r, const Scalar& v) const {
    r.*member = std::string(v.kind == Scalar::Kind::String && v.text == accepted ? accepted : otherwise);
  }
};

template <class R>
struct Flag {
  std::string_view name;
  bool R::*member;
  bool fallback;
  void read(R& r, const Scalar& v) const { r.*member = flagOr(v, fallback); }
};

// A flag that only a stored boolean sets; numbers do not count.
template <class R>
struct StrictFlag {
  std::string_view name;
  bool R::*member;
  void read(R& r, const Scalar& v) const { r.*member = v.kind == Scalar::Kind::Bool && v.boolean; }
};

// A flag that may be absent; only a stored boolean gives it a value.
template <class R>
struct OptFlag {
  std::string_view name;
  std::optional<bool> R::*member;
  void read(R& r, const Scalar& v) const {
    r.*member = v.kind == Scalar::Kind::Bool ? std::optional<bool>(v.boolean) : std::nullopt;
  }
};

// A whole number; values below `minimum` are damaged like text and take the fallback.
template <class R, class I>
struct Whole {
  std::string_view name;
  I R::*member;
  std::int64_t fallback;
  std::int64_t minimum;
  void read(R& r, const Scalar& v) const {
    const std::int64_t w = wholeOr(v, fallback);
    r.*member = static_cast<I>(w >= minimum ? w : fallback);
  }
};

template <class R>
struct Number {
  std::string_view name;
  double R::*member;
  double fallback;
  void read(R& r, const Scalar& v) const { r.*member = finiteNumber(v).value_or(fallback); }
};

template <class R>
constexpr Text<R> textField(std::string_view name, std::string R::*member, std::string_view fallback = {}) {
  return {name, member, fallback};
}
template <class R>
constexpr OptText<R> optTextField(std::string_view name, OptString R::*member) {
  return {name, member};
}
template <class R>
constexpr RowId<R> rowIdField(std::string R::*member) {
  return {"id", member};
}
template <class R>
constexpr Choice<R> choiceField(std::string_view name, std::string R::*member, std::string_view accepted,
                                std::string_view otherwise) {
  return {name, member, accepted, otherwise};
}
template <class R>
constexpr Flag<R> flagField(std::string_view name, bool R::*member, bool fallback) {
  return {name, member, fallback};
}
template <class R>
constexpr StrictFlag<R> strictFlagField(std::string_view name, bool R::*member) {
  return {name, member};
}
template <class R>
constexpr OptFlag<R> optFlagField(std::string_view name, std::optional<bool> R::*member) {
  return {name, member};
}
template <class R, class I>
constexpr Whole<R, I> wholeField(std::string_view name, I R::*member, std::int64_t fallback,
                                 std::int64_t minimum = std::numeric_limits<std::int64_t>::min()) {
  return {name, member, fallback, minimum};
}
template <class R>
constexpr Number<R> numberField(std::string_view name, double R::*member, double fallback) {
  return {name, member, fallback};
}

// Reads every field of `table` from `object` into `record`; `object.member(name)` gives the Scalar
// of a member (Absent when there is none, the last one when the name repeats).
template <class R, class Object, class... Fields>
void readFields(R& record, const Object& object, const std::tuple<Fields...>& table) {
  std::apply([&](const Fields&... f) { (f.read(record, object.member(f.name)), ...); }, table);
}

// ---- the tables ----
// Nested parts (lists, auth, body rows, headers, the response timestamp) are read by the decoders
// themselves with the tables of their own records.

inline constexpr auto keyValueRowFields =
    std::tuple{rowIdField(&KeyValueRow::id), textField("key", &KeyValueRow::key),
               textField("value", &KeyValueRow::value), flagField("enabled", &KeyValueRow::enabled, true)};

inline constexpr auto variableFields =
    std::tuple{rowIdField(&Variable::id), textField("key", &Variable::key), textField("value", &Variable::value),
               flagField("secret", &Variable::secret, false), flagField("enabled", &Variable::enabled, true)};

inline constexpr auto formDataRowFields =
    std::tuple{rowIdField(&FormDataRow::id),
               textField("key", &FormDataRow::key),
               textField("value", &FormDataRow::value),
               flagField("enabled", &FormDataRow::enabled, true),
               choiceField("type", &FormDataRow::type, "file", DEFAULT_FORM_ROW_TYPE),
               optTextField("filePath", &FormDataRow::filePath),
               optTextField("fileName", &FormDataRow::fileName)};

// The scalars of a body; `formData` and `urlencoded` are lists.
inline constexpr auto requestBodyFields = std::tuple{
    textField("mode", &RequestBody::mode, DEFAULT_BODY_MODE),
    textField("rawLanguage", &RequestBody::rawLanguage, DEFAULT_RAW_LANGUAGE), optTextField("raw", &RequestBody::raw)};

// `defaultType` depends on the owner: DEFAULT_REQUEST_AUTH or DEFAULT_COLLECTION_AUTH.
constexpr auto requestAuthFields(std::string_view defaultType) {
  return std::tuple{textField("type", &RequestAuth::type, defaultType),
                    optTextField("bearerToken", &RequestAuth::bearerToken),
                    optTextField("basicUsername", &RequestAuth::basicUsername),
                    optTextField("basicPassword", &RequestAuth::basicPassword),
                    optTextField("apiKeyName", &RequestAuth::apiKeyName),
                    optTextField("apiKeyValue", &RequestAuth::apiKeyValue),
                    optTextField("apiKeyIn", &RequestAuth::apiKeyIn)};
}

inline constexpr auto requestSettingsFields =
    std::tuple{flagField("followRedirects", &RequestSettings::followRedirects, true),
               wholeField("timeoutMs", &RequestSettings::timeoutMs, DEFAULT_TIMEOUT_MS, 1),
               flagField("verifyTls", &RequestSettings::verifyTls, true)};

inline constexpr auto requestScriptsFields = std::tuple{textField("preRequest", &RequestScripts::preRequest),
                                                        textField("postResponse", &RequestScripts::postResponse)};

inline constexpr auto workspaceFields =
    std::tuple{textField("id", &Workspace::id), textField("name", &Workspace::name),
               flagField("isPersonal", &Workspace::isPersonal, false), optTextField("createdBy", &Workspace::createdBy),
               textField("createdAt", &Workspace::createdAt)};

// The ownership and audit fields that collections, folders and requests share.
template <class R>
constexpr auto syncedRowFields() {
  return std::tuple{textField("id", &R::id),
                    optTextField("workspaceId", &R::workspaceId),
                    optTextField("ownerId", &R::ownerId),
                    wholeField("sortOrder", &R::sortOrder, 0),
                    optTextField("createdBy", &R::createdBy),
                    optTextField("updatedBy", &R::updatedBy),
                    textField("createdAt", &R::createdAt),
                    textField("updatedAt", &R::updatedAt),
                    optTextField("deletedAt", &R::deletedAt)};
}

// The scalars of a collection; `auth` and `variables` are nested.
inline constexpr auto collectionFields =
    std::tuple_cat(syncedRowFields<Collection>(),
                   std::tuple{textField("name", &Collection::name), textField("description", &Collection::description),
                              flagField("favorite", &Collection::favorite, false)});

inline constexpr auto folderFields =
    std::tuple_cat(syncedRowFields<Folder>(), std::tuple{textField("collectionId", &Folder::collectionId),
                                                         optTextField("parentFolderId", &Folder::parentFolderId),
                                                         textField("name", &Folder::name)});

// The scalars of a request; its lists and parts are nested.
inline constexpr auto requestFields =
    std::tuple_cat(syncedRowFields<Request>(),
                   std::tuple{textField("collectionId", &Request::collectionId),
                              optTextField("folderId", &Request::folderId), textField("name", &Request::name),
                              textField("method", &Request::method, DEFAULT_METHOD), textField("url", &Request::url)});

// The scalars of an environment; `variables` is a list.
inline constexpr auto environmentFields = std::tuple{textField("id", &Environment::id),
                                                     textField("collectionId", &Environment::collectionId),
                                                     textField("name", &Environment::name),
                                                     flagField("isActive", &Environment::isActive, false),
                                                     textField("createdAt", &Environment::createdAt),
                                                     textField("updatedAt", &Environment::updatedAt),
                                                     optTextField("cloudUserId", &Environment::cloudUserId)};

// The scalars of a response as it arrives or was stored: "base64" stays, any other encoding is
// "utf8"; only a literal true marks a truncated body. Headers and the timestamp have rules of their own.
inline constexpr auto responseRecordFields =
    std::tuple{wholeField("status", &ResponseRecord::status, 0),
               textField("statusText", &ResponseRecord::statusText),
               textField("body", &ResponseRecord::body),
               choiceField("bodyEncoding", &ResponseRecord::bodyEncoding, "base64", DEFAULT_BODY_ENCODING),
               wholeField("bodyBytes", &ResponseRecord::bodyBytes, 0),
               strictFlagField("bodyTruncated", &ResponseRecord::bodyTruncated),
               optTextField("bodySpillPath", &ResponseRecord::bodySpillPath),
               numberField("latencyMs", &ResponseRecord::latencyMs, 0),
               textField("contentType", &ResponseRecord::contentType),
               textField("finalUrl", &ResponseRecord::finalUrl)};

// The scalars of a history entry; its request and response are nested.
inline constexpr auto historyEntryFields =
    std::tuple{textField("id", &HistoryEntry::id), textField("method", &HistoryEntry::method),
               textField("url", &HistoryEntry::url), textField("createdAt", &HistoryEntry::createdAt)};

inline constexpr auto tabFields =
    std::tuple{textField("id", &Tab::id), textField("requestId", &Tab::requestId),
               flagField("dirty", &Tab::dirty, false), optFlagField("scratch", &Tab::scratch)};

}  // namespace vexlo::core::records::fields
