// The flat column reader and the JSON codec give the same record for the same column text, field by field.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/db/internal/flat_json.h"
#include "fuzz/column_decoders.h"

namespace vexlo::testing {
namespace {

// Whether the flat reader must take a text, must leave it to the codec, or may do either (numbers
// at the edge of what it reads exactly). Whatever it takes must agree with the codec.
enum class Flat { Takes, Declines, Either };

struct Member {
  std::string name;
  std::string value;  // JSON text, possibly damaged
};

// A well-formed value of each flat column, every field set to something other than its default.
struct Shape {
  std::string decoder;
  bool list;
  std::vector<Member> members;
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all{
      {"headers", true, {{"id", R"("r1")"}, {"key", R"("k")"}, {"value", R"("v")"}, {"enabled", "false"}}},
      {"variables",
       true,
       {{"id", R"("v1")"}, {"key", R"("k")"}, {"value", R"("v")"}, {"secret", "true"}, {"enabled", "false"}}},
      {"request auth",
       false,
       {{"type", R"("apikey")"},
        {"bearerToken", R"("t")"},
        {"basicUsername", R"("u")"},
        {"basicPassword", R"("p")"},
        {"apiKeyName", R"("n")"},
        {"apiKeyValue", R"("v")"},
        {"apiKeyIn", R"("query")"}}},
      {"collection auth", false, {{"type", R"("bearer")"}, {"bearerToken", R"("t")"}}},
      {"settings", false, {{"followRedirects", "false"}, {"timeoutMs", "1500"}, {"verifyTls", "false"}}},
      {"scripts", false, {{"preRequest", R"("a")"}, {"postResponse", R"("b")"}}},
      {"body", false, {{"mode", R"("raw")"}, {"rawLanguage", R"("xml")"}, {"raw", R"("x")"}}},
  };
  return all;
}

struct Value {
  std::string text;
  Flat flat;
};

// Values put in place of each field in turn: right and wrong types, damaged and out-of-range numbers,
// and text that is not JSON at all.
const std::vector<Value>& values() {
  static const std::vector<Value> all{
      {R"("text")", Flat::Takes},
      {R"("")", Flat::Takes},
      {R"("\u00e9\n\"q\" \ud83d\ude00")", Flat::Takes},
      {R"("file")", Flat::Takes},
      {R"("base64")", Flat::Takes},
      {"true", Flat::Takes},
      {"false", Flat::Takes},
      {"null", Flat::Takes},
      {"0", Flat::Takes},
      {"-0", Flat::Takes},
      {"1", Flat::Takes},
      {"-1", Flat::Takes},
      {"2.5", Flat::Takes},
      {"-0.4", Flat::Takes},
      {"0.5", Flat::Takes},
      {"1e3", Flat::Takes},
      {"1E-2", Flat::Takes},
      {"1e300", Flat::Either},
      {"-1e300", Flat::Either},
      {"1e400", Flat::Either},
      {"-1e400", Flat::Either},
      {"1e-400", Flat::Either},
      {"9007199254740993", Flat::Either},
      {"9223372036854775807", Flat::Either},
      {"9223372036854775808", Flat::Either},
      {"-9223372036854775808", Flat::Either},
      {"-9223372036854775809", Flat::Either},
      {"18446744073709551615", Flat::Either},
      {"18446744073709551616", Flat::Either},
      {"01", Flat::Declines},
      {"1.", Flat::Declines},
      {".5", Flat::Declines},
      {"+1", Flat::Declines},
      {"-", Flat::Declines},
      {"tru", Flat::Declines},
      {"\"\xff\"", Flat::Declines},
      {"\"\xc3\"", Flat::Declines},
      {R"("\ud800")", Flat::Declines},
      {R"("\x")", Flat::Declines},
      {"\"a\tb\"", Flat::Declines},
      {"[1]", Flat::Declines},
      {R"({"a":1})", Flat::Declines},
  };
  return all;
}

const ColumnDecoders& decoders(const std::string& name) {
  for (const ColumnDecoders& d : columnDecoders())
    if (d.name == name) return d;
  throw std::logic_error("no decoders named " + name);
}

std::string objectText(const std::vector<Member>& members) {
  std::string out = "{";
  for (const Member& m : members) {
    if (out.size() > 1) out += ',';
    out += '"' + m.name + "\":" + m.value;
  }
  return out + '}';
}

// Checks one column value: the flat reader takes or declines it as expected, and what it takes
// equals the codec's record.
void expectAgreement(const ColumnDecoders& d, const SqlValue& value, Flat expected) {
  const std::string* text = std::get_if<std::string>(&value);
  const std::string shown = text ? *text : std::string("(not text)");
  const auto fast = d.fast(columnRow(d.column, value));
  if (expected == Flat::Takes) {
    EXPECT_TRUE(fast) << d.name << " declined " << shown;
  } else if (expected == Flat::Declines) {
    EXPECT_FALSE(fast) << d.name << " took " << shown;
  }
  if (!fast || !text) return;
  const core::Json fromFlat = maskFreshIds(*fast, *text);
  const core::Json fromCodec = maskFreshIds(d.codec(*text), *text);
  EXPECT_EQ(fromFlat, fromCodec) << d.name << " of " << shown << "\n flat:  " << core::records::dumpJson(fromFlat)
                                 << "\n codec: " << core::records::dumpJson(fromCodec);
}

std::string asColumn(const Shape& shape, const std::string& object) {
  return shape.list ? "[" + objectText(shape.members) + "," + object + "]" : object;
}

TEST(DecoderAgreementTest, EveryFieldTakesEveryValueAlikeInBothDecoders) {
  for (const Shape& shape : shapes()) {
    const ColumnDecoders& d = decoders(shape.decoder);
    expectAgreement(d, asColumn(shape, objectText(shape.members)), Flat::Takes);
    for (std::size_t field = 0; field < shape.members.size(); ++field) {
      for (const Value& value : values()) {
        std::vector<Member> members = shape.members;
        members[field].value = value.text;
        expectAgreement(d, asColumn(shape, objectText(members)), value.flat);
        // A later duplicate wins in both readers, whichever of the two is damaged.
        members = shape.members;
        members.push_back({shape.members[field].name, value.text});
        expectAgreement(d, asColumn(shape, objectText(members)), value.flat);
        members = shape.members;
        members.insert(members.begin(), {shape.members[field].name, value.text});
        expectAgreement(d, asColumn(shape, objectText(members)), value.flat);
      }
      // Missing: the field's default.
      std::vector<Member> members = shape.members;
      members.erase(members.begin() + static_cast<std::ptrdiff_t>(field));
      expectAgreement(d, asColumn(shape, objectText(members)), Flat::Takes);
      // An escaped key is left to the codec, which reads it as the plain name.
      members = shape.members;
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(members[field].name[0]));
      members[field].name.replace(0, 1, escape);
      expectAgreement(d, asColumn(shape, objectText(members)), Flat::Declines);
    }
    // Members the record does not know are ignored by both.
    std::vector<Member> members = shape.members;
    members.push_back({"unknown", "1"});
    expectAgreement(d, asColumn(shape, objectText(members)), Flat::Takes);
  }
}

// Whole column values: empty and damaged text, other JSON shapes, list items that are no objects,
// and values that are not text at all.
TEST(DecoderAgreementTest, WholeColumnsOfEveryShapeDecodeAlike) {
  const std::vector<std::pair<SqlValue, Flat>> columns{
      {std::string(), Flat::Declines},
      {std::string("   "), Flat::Declines},
      {std::string("null"), Flat::Declines},
      {std::string("5"), Flat::Declines},
      {std::string(R"("text")"), Flat::Declines},
      {std::string("[]"), Flat::Either},
      {std::string(" [ ] "), Flat::Either},
      {std::string("{}"), Flat::Either},
      {std::string(" { } "), Flat::Either},
      {std::string("[{}]"), Flat::Either},
      {std::string(R"([{"id":"a"},{"id":""},{"id":5},{}])"), Flat::Either},
      {std::string(R"([{"id":"a"}, 5])"), Flat::Declines},
      {std::string(R"([{"id":"a"}, null])"), Flat::Declines},
      {std::string(R"([{"id":"a"}, ["b"]])"), Flat::Declines},
      {std::string(R"([{"id":"a"},])"), Flat::Declines},
      {std::string(R"([{"id":"a"})"), Flat::Declines},
      {std::string(R"({"type":"bearer")"), Flat::Declines},
      {std::string(R"({"type":"bearer"} x)"), Flat::Declines},
      {std::string(R"({"type":"bearer",})"), Flat::Declines},
      {std::string("\xEF\xBB\xBF{}"), Flat::Declines},
      {std::string(R"({"mode":"form-data","formData":[{"id":"f","type":"file"}]})"), Flat::Declines},
      {std::string(R"({"mode":"urlencoded","urlencoded":[{"id":"u","key":"k"}],"formData":null})"), Flat::Declines},
      {std::string(R"({"mode":"raw","formData":null,"urlencoded":5})"), Flat::Either},
      {SqlValue(), Flat::Declines},
      {SqlValue(std::int64_t{5}), Flat::Declines},
      {SqlValue(2.5), Flat::Declines},
  };
  for (const ColumnDecoders& d : columnDecoders())
    for (const auto& [value, flat] : columns) expectAgreement(d, value, flat);
}

// The flat reader declines what the full parser refuses, so that the codec's defaults apply to
// the whole column: one unreadable number damages the whole text, not one field.
TEST(DecoderAgreementTest, FlatReaderDeclinesNumbersTheFullParserRefuses) {
  for (const char* text : {R"({"a":1e400})", R"({"a":-1e400})", R"({"a":01})", R"({"a":1.})", R"({"a":1e})"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(core::records::parseJsonText(text).is_discarded());
    EXPECT_FALSE(core::db::parseFlatObject(text));
  }
}

}  // namespace
}  // namespace vexlo::testing
