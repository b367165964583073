// The fixed list of data-table names; the only table names that are ever spliced into statement text.
#pragma once

#include <optional>
#include <string_view>

namespace vexlo::core::db {

// The canonical name when `table` is "collections", "folders" or "requests"; nothing otherwise.
inline std::optional<std::string_view> dataTableName(std::string_view table) {
  static constexpr std::string_view kTables[] = {"collections", "folders", "requests"};
  for (const std::string_view name : kTables)
    if (name == table) return name;
  return std::nullopt;
}

inline constexpr std::string_view kDataTables[] = {"collections", "folders", "requests"};

}  // namespace vexlo::core::db
