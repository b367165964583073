// The `pm` object, as natives over the run state: nothing a script does reaches beyond its own
// copy of the variables and its tests.
#include "core/scripts/internal/sandbox.h"

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/Exception.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "core/records/ids.h"
#include "core/scripts/internal/js_text.h"
#include "core/text/white_space.h"

namespace vexlo::core::scripts::internal {

namespace {

using NativeBody = bool (*)(JSContext* cx, JS::CallArgs& args, RunState& run);

// Every native goes through here: no C++ exception may unwind through the engine's frames.
template <NativeBody body>
bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  args.rval().setUndefined();
  try {
    return body(cx, args, runState(cx));
  } catch (const std::bad_alloc&) {
    JS_ReportOutOfMemory(cx);
  } catch (const std::exception& e) {
    JS_ReportErrorUTF8(cx, "%s", e.what());
  }
  return false;
}

bool setStringResult(JSContext* cx, JS::CallArgs& args, std::string_view utf8) {
  JSString* string = newStringFromUtf8(cx, utf8);
  if (!string) return false;
  args.rval().setString(string);
  return true;
}

// pm.environment.set(key, value)
bool environmentSet(JSContext* cx, JS::CallArgs& args, RunState& run) {
  std::string key;
  std::string value;  // a missing value is the empty text
  if (!toText(cx, args.get(0), key)) return false;
  if (!args.get(1).isUndefined() && !toText(cx, args.get(1), value)) return false;
  key = text::trimmedJsWhiteSpace(key);
  if (key.empty()) return true;
  const auto existing = std::find_if(run.variables.begin(), run.variables.end(),
                                     [&](const records::Variable& v) { return v.key == key; });
  if (existing != run.variables.end()) {
    existing->value = std::move(value);
    existing->enabled = true;
  } else {
    run.variables.push_back(records::Variable{records::newId(), std::move(key), std::move(value), false, true});
  }
  return true;
}

// pm.environment.get(key): the key as given, untrimmed; disabled variables are not seen.
bool environmentGet(JSContext* cx, JS::CallArgs& args, RunState& run) {
  std::string key;
  if (!toText(cx, args.get(0), key)) return false;
  const auto found = std::find_if(run.variables.begin(), run.variables.end(),
                                  [&](const records::Variable& v) { return v.enabled && v.key == key; });
  return setStringResult(cx, args, found != run.variables.end() ? std::string_view(found->value) : std::string_view());
}

// pm.environment.unset(key): every variable of that key, enabled or not.
bool environmentUnset(JSContext* cx, JS::CallArgs& args, RunState& run) {
  std::string key;
  if (!toText(cx, args.get(0), key)) return false;
  std::erase_if(run.variables, [&](const records::Variable& v) { return v.key == key; });
  return true;
}

// pm.test(name, fn): fn runs at once; what it throws fails the test and the script goes on.
bool test(JSContext* cx, JS::CallArgs& args, RunState& run) {
  std::string name;
  if (!toText(cx, args.get(0), name)) return false;
  name = text::trimmedJsWhiteSpace(name);
  if (name.empty()) name = "Untitled test";
  TestResult result{std::move(name), true, std::nullopt};
  JS::RootedValue ignored(cx);
  if (!JS::Call(cx, JS::UndefinedHandleValue, args.get(1), JS::HandleValueArray::empty(), &ignored)) {
    // Without a pending exception the engine is stopping the run: nothing may catch that.
    std::string message;
    if (!takePendingMessage(cx, message)) return false;
    result.passed = false;
    result.error = std::move(message);
  }
  run.tests.push_back(std::move(result));
  return true;
}

bool defineFunction(JSContext* cx, JS::HandleObject object, const char* name, JSNative call, unsigned arity) {
  return JS_DefineFunction(cx, object, name, call, arity, JSPROP_ENUMERATE) != nullptr;
}

}  // namespace

const JSClass kSandboxGlobalClass = {"global",           JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
                                     JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT,    JS_NULL_OBJECT_OPS};

RunState& runState(JSContext* cx) { return *static_cast<RunState*>(JS_GetContextPrivate(cx)); }

JSObject* newPmObject(JSContext* cx) {
  JS::RootedObject pm(cx, JS_NewPlainObject(cx));
  JS::RootedObject environment(cx, JS_NewPlainObject(cx));
  if (!pm || !environment) return nullptr;
  // pm.variables is pm.environment: both work on the one list.
  const bool defined = defineFunction(cx, environment, "set", native<environmentSet>, 2) &&
                       defineFunction(cx, environment, "get", native<environmentGet>, 1) &&
                       defineFunction(cx, environment, "unset", native<environmentUnset>, 1) &&
                       JS_DefineProperty(cx, pm, "environment", environment, JSPROP_ENUMERATE) &&
                       JS_DefineProperty(cx, pm, "variables", environment, JSPROP_ENUMERATE) &&
                       defineFunction(cx, pm, "test", native<test>, 2);
  return defined ? pm.get() : nullptr;
}

}  // namespace vexlo::core::scripts::internal
