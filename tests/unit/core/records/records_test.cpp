// Records: identifiers, timestamps, JSON codecs and the normalisation applied before editing.
#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <limits>
#include <regex>
#include <set>

#include "core/records/ids.h"
#include "core/records/record_json.h"
#include "core/records/request_factory.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

using namespace vexlo::core;
using namespace vexlo::core::records;
using vexlo::core::Json;

// All 2000 draws must match the version 4 text form (version digit 4, variant digit 8 to b,
// lower-case hex), and all must be distinct.
TEST(Ids, NewIdIsLowerCaseVersion4WithVariantBitsAndUnique) {
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = newId();
    ASSERT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

// formatUuidV4 overwrites the version and variant bits whatever bytes it gets. All-ones input
// still shows 4 and b in those places, and all-zero input shows 4 and 8. Every other hex digit
// comes straight from the bytes.
TEST(Ids, FormatSetsVersionAndVariantWhateverTheBytes) {
  std::array<std::uint8_t, 16> ones{};
  ones.fill(0xFF);
  EXPECT_EQ(formatUuidV4(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  std::array<std::uint8_t, 16> zeros{};
  EXPECT_EQ(formatUuidV4(zeros), "00000000-0000-4000-8000-000000000000");
}

// Exactly three fraction digits and a trailing Z are required.
TEST(Timestamps, NowIsoHasMillisecondsAndZ) {
  EXPECT_TRUE(std::regex_match(nowIso(), std::regex(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$)")));
}

// nextUpdatedAt never goes backwards. Given a stamp an hour ahead of the clock, it returns that
// stamp plus one millisecond rather than the current time.
TEST(Timestamps, NextUpdatedAtIsStrictlyLaterThanAFutureTimestamp) {
  const std::int64_t future = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
  EXPECT_EQ(nextUpdatedAt(isoFromEpochMs(future)), isoFromEpochMs(future + 1));
}

// Absent, unparseable, empty and past stamps all fall back to the clock. The result is bracketed
// by clock readings taken just before and after the call.
TEST(Timestamps, NextUpdatedAtOfPastMissingOrGarbageIsNow) {
  for (const std::optional<std::string>& previous :
       {std::optional<std::string>(), std::optional<std::string>("not a time"), std::optional<std::string>(""),
        std::optional<std::string>("2001-01-01T00:00:00.000Z")}) {
    const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
    const auto next = parseTimestampMs(nextUpdatedAt(previous));
    ASSERT_TRUE(next);
    EXPECT_GE(*next, before);
    EXPECT_LE(*next, QDateTime::currentMSecsSinceEpoch());
  }
}

TEST(Timestamps, ComparedAsInstantsWhenBothParseElseAsText) {
  // Same instant in two spellings compares equal; a later offset form compares as a later instant.
  EXPECT_EQ(compareTimestamps("2024-01-01T10:00:00.000Z", "2024-01-01T12:00:00.000+02:00"), 0);
  EXPECT_GT(compareTimestamps("2024-01-01T10:00:00.001Z", "2024-01-01T10:00:00Z"), 0);
  // Neither side parses here, so plain text order decides.
  EXPECT_LT(compareTimestamps("abc", "abd"), 0);
  // A bare date still counts as later than the final millisecond of the previous day.
  EXPECT_TRUE(isStrictlyLater("2024-01-02", "2024-01-01T23:59:59.999Z"));
}

// Trimming covers no-break and ideographic spaces too, and text made only of such spaces trims to
// empty. Lengths count UTF-16 units, so the emoji counts two: 1 + 1 + 2 = 4.
TEST(Text, TrimRemovesUnicodeSpacesLikeScripts) {
  EXPECT_EQ(text::trimmedJsWhiteSpace("\t\u00a0 host \u3000\n"), "host");
  EXPECT_EQ(text::trimmedJsWhiteSpace("\u2003"), "");
  EXPECT_EQ(text::utf16Length("a\u00e9\U0001F600"), 4u);
  EXPECT_EQ(text::utf16Prefix("ab\U0001F600", 3), "ab");  // never splits a surrogate pair
}

// toJson writes every request key in this fixed order. An absent workspaceId is written as null
// rather than left out, but an unset auth field such as bearerToken is left out entirely.
// withChosenFile stores the full path as the row value and its last backslash-separated part as
// fileName. Reading the JSON back must give an equal record.
TEST(RecordJson, RequestRoundTripsWithExactFieldNames) {
  Request r = newRequestRecord(Json{{"name", "List users"}, {"collectionId", "c1"}, {"method", "POST"}});
  r.body.raw = "{\"a\":1}";
  r.body.formData = std::vector<FormDataRow>{
      withChosenFile(FormDataRow{"f1", "upload", "", true, "text", {}, {}}, "C:\\data\\photo.png")};
  r.auth.type = "apikey";
  r.auth.apiKeyName = "X-Key";
  const Json j = toJson(r);
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id",        "workspaceId", "ownerId",   "collectionId", "folderId",
                                            "name",      "method",      "url",       "headers",      "queryParams",
                                            "body",      "auth",        "settings",  "scripts",      "sortOrder",
                                            "createdBy", "updatedBy",   "createdAt", "updatedAt",    "deletedAt"}));
  EXPECT_TRUE(j["workspaceId"].is_null());
  EXPECT_EQ(j["body"]["formData"][0]["fileName"], "photo.png");
  EXPECT_EQ(j["body"]["formData"][0]["value"], "C:\\data\\photo.png");
  EXPECT_FALSE(j["auth"].contains("bearerToken"));
  EXPECT_EQ(requestFromJson(j), r);
}

// A new request starts with one header row and one query row, whose ids differ. Its created and
// updated stamps are the same value.
TEST(RecordJson, NewRequestRecordDefaults) {
  const Request r = newRequestRecord();
  EXPECT_EQ(r.name, "New request");
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.collectionId, "");
  EXPECT_EQ(r.headers.size(), 1u);
  EXPECT_EQ(r.queryParams.size(), 1u);
  EXPECT_NE(r.headers[0].id, r.queryParams[0].id);
  EXPECT_EQ(r.body.mode, "none");
  EXPECT_EQ(r.body.rawLanguage, "json");
  EXPECT_EQ(r.auth.type, "inherit");
  EXPECT_EQ(r.settings, (RequestSettings{true, 30000, true}));
  EXPECT_EQ(r.createdAt, r.updatedAt);
  EXPECT_FALSE(r.workspaceId);
}

// requestFromJson tolerates bad shapes. The non-object header "junk" is dropped, and a row without
// an id gets one. A missing enabled reads as true while the number 0 reads as false. A zero
// timeout, a non-boolean followRedirects and a non-object auth fall back to defaults, and a
// missing method reads as GET.
TEST(RecordJson, LenientReadingFillsDefaults) {
  const Json j = Json::parse(R"({"id":"r1","headers":[{"key":"A"},"junk",{"id":"h2","enabled":0}],
    "settings":{"timeoutMs":0,"followRedirects":"yes"},"auth":"bad","body":{"mode":"raw"}})");
  const Request r = requestFromJson(j);
  ASSERT_EQ(r.headers.size(), 2u);
  EXPECT_FALSE(r.headers[0].id.empty());  // a row without an id gets one
  EXPECT_TRUE(r.headers[0].enabled);
  EXPECT_FALSE(r.headers[1].enabled);
  EXPECT_EQ(r.settings.timeoutMs, 30000);
  EXPECT_TRUE(r.settings.followRedirects);
  EXPECT_EQ(r.auth.type, "inherit");
  EXPECT_EQ(r.body.rawLanguage, "json");
  EXPECT_EQ(r.method, "GET");
}

// Only known encodings are kept, so latin1 reads as utf8. bodyTruncated counts only as a real
// boolean, so the string "true" and the number 1 both give false. A timestamp may be ISO text or
// epoch seconds, as a string or a number, and a fraction becomes milliseconds (.5 gives .500Z).
TEST(RecordJson, ResponseArrivalNormalisation) {
  struct Case {
    const char* json;
    std::string encoding;
    bool truncated;
    std::string timestamp;
  };
  const std::vector<Case> cases{
      {R"({"bodyEncoding":"base64","bodyTruncated":true,"timestamp":"2024-05-01T00:00:00.000Z"})", "base64", true,
       "2024-05-01T00:00:00.000Z"},
      {R"({"bodyEncoding":"latin1","bodyTruncated":"true","timestamp":"1714521600"})", "utf8", false,
       "2024-05-01T00:00:00.000Z"},
      {R"({"bodyTruncated":1,"timestamp":1714521600.5})", "utf8", false, "2024-05-01T00:00:00.500Z"},
  };
  for (const Case& c : cases) {
    const ResponseRecord r = responseRecordFromJson(Json::parse(c.json));
    EXPECT_EQ(r.bodyEncoding, c.encoding) << c.json;
    EXPECT_EQ(r.bodyTruncated, c.truncated) << c.json;
    EXPECT_EQ(r.timestamp, c.timestamp) << c.json;
  }
  // Even an empty object yields status 0, utf8 and a timestamp that parses.
  const ResponseRecord empty = responseRecordFromJson(Json::object());
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.bodyEncoding, "utf8");
  EXPECT_TRUE(parseTimestampMs(empty.timestamp));
}

// Stored JSON may claim any instant. One that no timestamp can name is damaged like any other
// value (the empty response's "now"), never a wrapped year or overflowing arithmetic; the same
// holds in a history entry and in a saved session.
TEST(RecordJson, OutOfRangeResponseTimestampsReadAsNow) {
  // Each value lies outside what a four-digit-year timestamp can name, or overflows once scaled to
  // milliseconds. The strings are read as numbers the same way.
  const std::vector<Json> hostile{1e300,
                                  -1e300,
                                  1.7e308,         // finite, but not once in milliseconds
                                  253402300800.0,  // the first second of the year 10000
                                  -62135596801.0,  // the last second before the year 1
                                  Json(std::numeric_limits<std::int64_t>::max()),
                                  Json(std::numeric_limits<std::uint64_t>::max()),
                                  "1e300",
                                  "-1e300",
                                  "1e999",
                                  "9223372036854775807",
                                  "-9223372036854775808"};
  for (const Json& timestamp : hostile) {
    SCOPED_TRACE(timestamp.dump());
    // bodyBytes of 1e300 must read as 0. latencyMs 5 shows the rest of the record still reads
    // normally around a bad field.
    const Json response{{"timestamp", timestamp}, {"bodyBytes", 1e300}, {"latencyMs", 5}};
    Json session{{"version", 1}, {"responses", {{"t1", response}}}};
    const std::vector<ResponseRecord> read{
        responseRecordFromJson(response),
        historyEntryFromJson(Json{{"id", "h1"}, {"response", response}}).response,
        uiSessionFromJson(session)->responses.at("t1"),
    };
    // All three readers must land within a day of now, so a bad instant falls back to the clock,
    // not to a clamp at either bound.
    for (const ResponseRecord& r : read) {
      const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
      const auto instant = parseTimestampMs(r.timestamp);
      ASSERT_TRUE(instant) << r.timestamp;
      EXPECT_LT(std::abs(*instant - now), 24LL * 3600 * 1000) << r.timestamp;
      EXPECT_EQ(r.bodyBytes, 0);
      EXPECT_EQ(r.latencyMs, 5);
    }
  }
  // The bounds themselves are instants like any other.
  EXPECT_EQ(responseRecordFromJson(Json{{"timestamp", 253402300799.999}}).timestamp, "9999-12-31T23:59:59.999Z");
  // Epoch seconds -62135596800 is the earliest accepted instant; one second lower, in the list
  // above, falls back to now.
  EXPECT_EQ(responseRecordFromJson(Json{{"timestamp", "-62135596800"}}).timestamp, "0001-01-01T00:00:00.000Z");
}

// The written fields look valid, but the offset puts the instant outside years 1 to 9999. For
// example, 23:59:59.999 at -14:00 is past the end in UTC, and midnight at +00:01 falls before year
// 1. parseTimestampMs rejects these, and nextUpdatedAt treats them as garbage and returns now.
TEST(Timestamps, InstantsBeyondTheFourDigitYearsAreNoTimestamps) {
  // A valid local text whose offset carries it past the last representable instant.
  for (const char* text : {"9999-12-31T23:59:59.999-14:00", "0001-01-01T00:00:00.000+00:01", "10000-01-01T00:00:00Z",
                           "+275760-09-13T00:00:00.000Z"}) {
    EXPECT_FALSE(parseTimestampMs(text)) << text;
    const std::int64_t before = QDateTime::currentMSecsSinceEpoch();
    const auto next = parseTimestampMs(nextUpdatedAt(std::string(text)));
    ASSERT_TRUE(next) << text;
    EXPECT_GE(*next, before) << text;
  }
  EXPECT_TRUE(parseTimestampMs("9999-12-31T23:59:59.999Z"));
  EXPECT_TRUE(parseTimestampMs("0001-01-01T00:00:00.000Z"));
  // Formatting never wraps the year, whatever it is handed.
  EXPECT_EQ(isoFromEpochMs(std::numeric_limits<std::int64_t>::max()), "9999-12-31T23:59:59.999Z");
  // isoFromEpochMs clamps: int64 max gives the last millisecond of year 9999, and int64 min gives
  // the first of year 1.
  EXPECT_EQ(isoFromEpochMs(std::numeric_limits<std::int64_t>::min()), "0001-01-01T00:00:00.000Z");
}

// A session round-trips equal, but any version other than the one toJson writes makes
// uiSessionFromJson return an empty optional.
TEST(RecordJson, UiSessionOfAnotherVersionIsIgnored) {
  UiSession s;
  s.tabs = {Tab{"t1", "r1", true, true}};
  s.drafts["t1"] = newRequestRecord();
  s.activeTabId = "t1";
  s.responses["t1"] = emptyResponse();
  EXPECT_EQ(uiSessionFromJson(toJson(s)), s);
  Json other = toJson(s);
  other["version"] = 2;
  EXPECT_FALSE(uiSessionFromJson(other));
}

// One input body, a label for failure messages, and the mode normalizeBodyForEditing must pick for
// it.
struct BodyCase {
  const char* name;
  RequestBody in;
  std::string mode;
};

// The mode follows what the body holds, not the stored mode. Non-blank raw text wins over
// form-data. Whitespace-only raw text and whitespace-only form rows both count as empty and give
// none. A file row counts as content through its path even with an empty key and value.
TEST(NormalizeBody, ModeFollowsContent) {
  RequestBody formWithRawBraces;
  formWithRawBraces.mode = "form-data";
  formWithRawBraces.raw = "{}";
  formWithRawBraces.formData = std::vector<FormDataRow>{};

  RequestBody rawBlank;
  rawBlank.mode = "raw";
  rawBlank.raw = "  \n";

  RequestBody fileOnly;
  fileOnly.mode = "none";
  fileOnly.formData = std::vector<FormDataRow>{FormDataRow{"f", "", "", true, "file", "/tmp/x", "x"}};

  RequestBody blankRows;
  blankRows.mode = "form-data";
  blankRows.formData = std::vector<FormDataRow>{FormDataRow{"f", " ", "", true, "text", {}, {}}};

  const std::vector<BodyCase> cases{
      {"raw text wins over form mode", formWithRawBraces, "raw"},
      {"blank raw opens as none", rawBlank, "none"},
      {"a file path counts as content", fileOnly, "form-data"},
      {"blank form rows open as none", blankRows, "none"},
  };
  for (const BodyCase& c : cases) EXPECT_EQ(normalizeBodyForEditing(c.in).mode, c.mode) << c.name;
}

// Urlencoded rows are copied into form-data as text rows, keeping id, key, value and enabled.
// normalizeDraft applies the same body normalisation to a whole request.
TEST(NormalizeBody, UrlencodedBecomesTextFormRows) {
  RequestBody body;
  body.mode = "urlencoded";
  body.raw = "";
  body.urlencoded = std::vector<KeyValueRow>{{"u1", "a", "1", true}, {"u2", "b", "2", false}};
  const RequestBody out = normalizeBodyForEditing(body);
  EXPECT_EQ(out.mode, "form-data");
  ASSERT_TRUE(out.formData);
  ASSERT_EQ(out.formData->size(), 2u);
  EXPECT_EQ((*out.formData)[1], (FormDataRow{"u2", "b", "2", false, "text", {}, {}}));
  EXPECT_TRUE(out.urlencoded);  // other fields are kept

  Request draft = newRequestRecord();
  draft.body = body;
  EXPECT_EQ(normalizeDraft(draft).body.mode, "form-data");
}

// Brackets inside strings are not counted, even after escaped quotes and backslashes. With a limit
// of 8, the scan stops at limit + 1 = 9, however deep the input goes.
TEST(RecordJson, NestingDepthIgnoresBracketsInStrings) {
  struct Case {
    std::string text;
    int depth;
  };
  const std::vector<Case> cases{
      {"1", 0},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"(["[[[", "\\", "\"[["])", 1},
      {std::string(100000, '['), 9},  // counting stops past the limit
  };
  for (const Case& c : cases)
    EXPECT_EQ(vexlo::core::records::jsonNestingDepth(c.text, 8), c.depth) << c.text.substr(0, 40);
}
