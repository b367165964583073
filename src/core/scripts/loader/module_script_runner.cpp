// Opening the script engine module on the first script, and handing runs to its runner.
#include "core/scripts/loader/module_script_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <string>
#include <utility>

#include "core/result.h"
#include "core/text/white_space.h"

namespace vexlo::core::scripts {

namespace {

using RunnerFunction = ScriptRunner* (*)();

Result<ScriptRunner*> openEngine() {
  auto failed = [](const std::string& reason) {
    return fail("The script engine could not be loaded: " + reason);
  };
  // Beside the executable only, never a path from the environment or the working directory.
  const QString path = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/vexlo/") +
                                       QString::fromLatin1(kScriptEngineModule));
  if (!QFile::exists(path)) return failed(path.toStdString() + " is missing");
  void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* reason = dlerror();
    return failed(reason ? reason : path.toStdString());
  }
  auto runner = reinterpret_cast<RunnerFunction>(dlsym(module, "vexlo_script_engine_runner"));
  ScriptRunner* engine = runner ? runner() : nullptr;
  if (!engine) {
    dlclose(module);
    return failed(path.toStdString() + " has no script runner");
  }
  return engine;
}

class ModuleScriptRunner : public ScriptRunner {
 public:
  QCoro::Task<RunResult> run(std::string code, std::vector<records::Variable> variables,
                             std::optional<records::ResponseRecord> response) override {
    // A blank script changes nothing, and opens nothing: most requests have none.
    if (text::trimJsWhiteSpace(code).empty()) co_return RunResult{std::move(variables), {}, std::nullopt};
    // Opened once per process, by the first run of any thread; the answer is kept either way.
    static const Result<ScriptRunner*> engine = openEngine();
    if (!engine) co_return RunResult{std::move(variables), {}, engine.error()};
    co_return co_await (*engine)->run(std::move(code), std::move(variables), std::move(response));
  }
};

}  // namespace

std::shared_ptr<ScriptRunner> moduleScriptRunner() {
  static const std::shared_ptr<ScriptRunner> runner = std::make_shared<ModuleScriptRunner>();
  return runner;
}

}  // namespace vexlo::core::scripts
