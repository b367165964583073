// Validation and normalisation of cloud rows of the data tables (collections, folders, requests).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/result.h"

namespace vexlo::core::db {

// The cloud columns of a data table, in the order they are sent; empty for any other table.
const std::vector<std::string>& cloudColumns(std::string_view table);
bool isDataTable(std::string_view table);

// Checks the row (an unknown table, a blank `id`, `workspace_id` or, for folders and requests,
// `collection_id` is refused with the message the queue records) and returns it reduced to the
// table's cloud columns with every value in its cloud form: booleans, numbers, parsed JSON parts,
// blank references as null, secret variable values blanked.
Result<Json> normalizeCloudRow(std::string_view table, const Json& row);

}  // namespace vexlo::core::db
