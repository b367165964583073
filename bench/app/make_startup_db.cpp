// Writes the large benchmark database (10,000 requests in 1,000 folders) to the given file.
#include <QCoreApplication>

#include <cstdio>

#include "data/large_database.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: make_startup_db <zantro.db>\n", stderr);
    return 2;
  }
  vexlo::bench::seedLargeDatabase(argv[1]);
  return 0;
}
