// Helpers shared by the engine's integration tests.
#include "integration/host/http/http_test_support.h"

#include <QFile>
#include <QProcess>

#include "support/test_env.h"

namespace vexlo::test {

// Builds the record that execute_http takes: no headers, no body, redirects followed, a 10,000 ms
// time limit and TLS verification on.
core::Json httpRequest(const std::string& method, const std::string& url, const core::Json& overrides) {
  core::Json request = {{"method", method},
                        {"url", url},
                        {"headers", core::Json::array()},
                        {"bodyMode", "none"},
                        {"followRedirects", true},
                        {"timeoutMs", 10000},
                        {"verifyTls", true}};
  // Each top-level key of overrides replaces the default whole. Passing headers swaps the entire
  // array instead of appending to it, and keys with no default are added.
  for (const auto& [key, value] : overrides.items()) request[key] = value;
  return request;
}

// The args object is serialised into one compact JSON argument placed after the command name.
CliRun runCliInvoke(const std::string& command, const core::Json& args, const QStringList& extraEnvironment) {
  return runVexloCli({QStringLiteral("invoke"), QString::fromStdString(command), QString::fromStdString(args.dump())},
                     extraEnvironment);
}

std::string readFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  // A missing or unreadable file yields an empty string, so callers cannot tell it apart from an
  // empty file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

}  // namespace vexlo::test
