// `http_bench_server <port>`: the benchmark server as a process, for large_body.sh.
#include <cstdio>
#include <cstdlib>

#include "http/bench_server.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: http_bench_server <port>\n", stderr);
    return 2;
  }
  vexlo::bench::BenchServer server(std::atoi(argv[1]));
  std::printf("%d\n", server.port());
  std::fflush(stdout);
  server.serveForever();
  return 0;
}
