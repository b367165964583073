// Reading the flat JSON shapes of columns straight into record parts, without a JSON tree.
#include "core/db/internal/flat_columns.h"

#include "core/db/internal/flat_json.h"
#include "core/records/record_fields.h"

namespace vexlo::core::db {
namespace {

// Null when the column is absent or holds something other than text.
const std::string* textColumn(const Row& row, std::string_view column) {
  const SqlValue* v = row.find(column);
  return v ? std::get_if<std::string>(v) : nullptr;
}

// A flat object as the object the field tables read.
struct FlatFields {
  // A reference: the parsed flat object must outlive this wrapper, which flatRecord and flatList
  // keep by using it only within the readFields call.
  const FlatObject& object;
  records::fields::Scalar member(std::string_view name) const {
    using Kind = records::fields::Scalar::Kind;
    records::fields::Scalar s;
    const FlatValue* v = flatMember(object, name);
    // A missing member answers a default-constructed Scalar, leaving the field table's default for
    // that field.
    if (!v) return s;
    switch (v->kind) {
      case FlatValue::Kind::Null: s.kind = Kind::Null; break;
      case FlatValue::Kind::Bool:
        s.kind = Kind::Bool;
        s.boolean = v->boolean;
        break;
      case FlatValue::Kind::Number:
        s.kind = Kind::Number;
        s.number = v->number;
        s.integral = v->integral;
        s.integer = v->integer;
        break;
      case FlatValue::Kind::String:
        s.kind = Kind::String;
        s.text = v->str();
        break;
    }
    return s;
  }
};

template <class R, class Table>
std::optional<R> flatRecord(const Row& row, std::string_view column, const Table& table) {
  // Each nullopt here means the column could not be read flat, either because it is not text or
  // because the flat parser declined it.
  const std::string* text = textColumn(row, column);
  if (!text) return std::nullopt;
  auto object = parseFlatObject(*text);
  if (!object) return std::nullopt;
  R record;
  records::fields::readFields(record, FlatFields{*object}, table);
  return record;
}

template <class R, class Table>
std::optional<std::vector<R>> flatList(const Row& row, std::string_view column, const Table& table) {
  const std::string* text = textColumn(row, column);
  if (!text) return std::nullopt;
  auto list = parseFlatObjectList(*text);
  if (!list) return std::nullopt;
  // The vector is sized up front and each element is filled in place from the list item at the
  // same index.
  std::vector<R> out(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) records::fields::readFields(out[i], FlatFields{(*list)[i]}, table);
  return out;
}

}  // namespace

std::optional<std::vector<records::KeyValueRow>> fastKeyValueRows(const Row& row, std::string_view column) {
  return flatList<records::KeyValueRow>(row, column, records::fields::keyValueRowFields);
}

std::optional<std::vector<records::Variable>> fastVariables(const Row& row, std::string_view column) {
  return flatList<records::Variable>(row, column, records::fields::variableFields);
}

// defaultType goes into the field table, so requests and collections can read the same column with
// different default auth types.
std::optional<records::RequestAuth> fastAuth(const Row& row, std::string_view defaultType) {
  return flatRecord<records::RequestAuth>(row, "auth", records::fields::requestAuthFields(defaultType));
}

std::optional<records::RequestSettings> fastSettings(const Row& row) {
  return flatRecord<records::RequestSettings>(row, "settings", records::fields::requestSettingsFields);
}

std::optional<records::RequestScripts> fastScripts(const Row& row) {
  return flatRecord<records::RequestScripts>(row, "scripts", records::fields::requestScriptsFields);
}

// Bodies with form rows hold arrays, which the flat reader declines: those go to the codec.
std::optional<records::RequestBody> fastBody(const Row& row) {
  // A null result here tells the caller the body needs the full codec instead.
  return flatRecord<records::RequestBody>(row, "body", records::fields::requestBodyFields);
}

}  // namespace vexlo::core::db
