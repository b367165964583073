// The benchmark database: 100 collections, 1,000 folders, 10,000 requests, 500 history entries.
#pragma once

#include <string>

namespace vexlo::bench {

// Writes the data set into a new database file at `path`, shaped like real collections: a few
// headers and query rows, a JSON body, one collection variable per collection.
void seedLargeDatabase(const std::string& path);

}  // namespace vexlo::bench
