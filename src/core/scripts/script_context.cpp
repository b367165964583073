// A fresh child context per run: made on the worker thread, watched by the watchdog, destroyed
// on the same thread before the worker ends.
#include "core/scripts/internal/script_context.h"

#include <QString>

#include <jsapi.h>
#include <jsfriendapi.h>

#include <js/CompilationAndEvaluation.h>
#include <js/Context.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/SourceText.h>
#include <js/Stack.h>

#include "core/scripts/internal/engine.h"
#include "core/scripts/internal/js_text.h"
#include "core/scripts/internal/run_control.h"
#include "core/scripts/internal/sandbox.h"

namespace vexlo::core::scripts::internal {

namespace {

// The garbage-collected heap may grow this far: parsing a body of tens of megabytes as JSON needs
// several times its size (the engine's default of 32 MB fails on a 60 MB body, which takes about
// 300 MB), and a script that allocates without end fails here rather than exhausting memory.
constexpr std::uint32_t kHeapLimitBytes = 1024u * 1024 * 1024;
// Recursion deeper than this throws "too much recursion"; the worker's stack is larger.
constexpr std::size_t kStackQuotaBytes = 1024 * 1024;

// Asked by the engine at loop heads and calls once an interrupt was requested: false ends the
// script where it is, and no catch in it runs.
bool keepRunning(JSContext* cx) { return !runState(cx).control.stopRequested(); }

// Owns the context: lets the watchdog go of it, then destroys it, on every way out.
class ContextOwner {
 public:
  ContextOwner(const RunControl& control, JSContext* cx) : control_(control), cx_(cx) {}
  ~ContextOwner() {
    detachContext(control_);
    JS_DestroyContext(cx_);
  }
  ContextOwner(const ContextOwner&) = delete;
  ContextOwner& operator=(const ContextOwner&) = delete;

 private:
  const RunControl& control_;
  JSContext* cx_;
};

// The script as the body of `function (pm) { "use strict"; … }`, called once with `pm`.
bool compileAndCall(JSContext* cx, const std::string& code, JS::HandleObject pm) {
  // The engine's UTF-8 entry reads bytes as Latin-1, so the source goes in as UTF-16.
  const QString source = QStringLiteral("\"use strict\";\n") + QString::fromUtf8(code.data(), qsizetype(code.size()));
  JS::SourceText<char16_t> text;
  if (!text.init(cx, reinterpret_cast<const char16_t*>(source.utf16()), static_cast<std::size_t>(source.size()),
                 JS::SourceOwnership::Borrowed))
    return false;
  JS::CompileOptions options(cx);
  // The engine numbers the function's own header line 0 here; the directive is line 1 and the
  // script's first line is reported as line 2 (the directive's line cannot be taken back).
  options.setFileAndLine("script", 0);
  static const char* const kParameters[] = {"pm"};
  JS::RootedObjectVector noEnvironment(cx);
  JS::RootedFunction function(cx, JS::CompileFunction(cx, noEnvironment, options, "script", 1, kParameters, text));
  if (!function) return false;
  JS::RootedValue callee(cx, JS::ObjectValue(*JS_GetFunctionObject(function)));
  JS::RootedValueArray<1> arguments(cx);
  arguments[0].setObject(*pm);
  JS::RootedValue ignored(cx);
  return JS::Call(cx, JS::UndefinedHandleValue, callee, arguments, &ignored);
}

}  // namespace

Result<RunResult> runInFreshContext(JSRuntime* parent, const RunControl& control, const std::string& code,
                                    std::vector<records::Variable> variables,
                                    const std::optional<records::ResponseRecord>& response) {
  // Declared before the context so that it outlives it.
  RunState run{control, std::move(variables), {}, response ? &*response : nullptr, 0};
  JSContext* cx = JS_NewContext(kHeapLimitBytes, parent);
  if (!cx) return fail("The script engine could not start");
  const ContextOwner owner(control, cx);
  JS_SetContextPrivate(cx, &run);
  JS_SetNativeStackQuota(cx, kStackQuotaBytes);
  // Promise jobs need a queue (set up before the built-in code, or the engine aborts); it is
  // never drained, since what a script schedules has no effect.
  if (!js::UseInternalJobQueues(cx) || !JS::InitSelfHostedCode(cx) || !JS_AddInterruptCallback(cx, keepRunning))
    return fail("The script engine could not start");
  attachContext(control, cx);

  std::optional<std::string> error;
  {
    // Every rooted value lives in this scope and dies before the context.
    JS::RealmOptions realmOptions;
    JS::RootedObject global(
        cx, JS_NewGlobalObject(cx, &kSandboxGlobalClass, nullptr, JS::DontFireOnNewGlobalHook, realmOptions));
    if (!global) return fail("The script engine could not start");
    const JSAutoRealm realm(cx, global);
    JS::RootedObject pm(cx);
    if (defineHostFunctions(cx, global)) pm = newPmObject(cx);
    if (!pm) return fail("The script engine could not start");
    if (!compileAndCall(cx, code, pm)) {
      std::string message;
      if (takePendingMessage(cx, message))
        error = std::move(message);
      else if (control.stopRequested())
        return fail("Script stopped");  // the time-out answer is already given
      else
        return fail(std::string(kWorkerFailed));
    }
  }
  return RunResult{std::move(run.variables), std::move(run.tests), std::move(error)};
}

}  // namespace vexlo::core::scripts::internal
