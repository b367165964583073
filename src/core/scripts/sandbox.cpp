// The `pm` object and the host functions, as natives over the run state: nothing a script does
// reaches beyond its own copy of the variables, its tests and its copy of the response.
#include "core/scripts/internal/sandbox.h"

#include <js/CallAndConstruct.h>
#include <js/Conversions.h>
#include <js/Exception.h>
#include <js/JSON.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "core/records/ids.h"
#include "core/scripts/internal/base64.h"
#include "core/scripts/internal/js_text.h"
#include "core/scripts/internal/run_control.h"
#include "core/text/base64.h"
#include "core/text/white_space.h"

namespace vexlo::core::scripts::internal {

namespace {

// First of the slots the engine leaves to the embedding on a global object.
constexpr std::uint32_t kResponseTextSlot = 0;

using NativeBody = bool (*)(JSContext* cx, JS::CallArgs& args, RunState& run);

// Every native goes through here: no C++ exception may unwind through the engine's frames.
template <NativeBody body>
bool native(JSContext* cx, unsigned argc, JS::Value* vp) {
  // A native answers undefined unless its body sets another value.
  JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  args.rval().setUndefined();
  try {
    // The run state comes from the context's private pointer; a body that answers false leaves an
    // exception pending, or reports a stop the engine must not catch.
    return body(cx, args, runState(cx));
  } catch (const std::bad_alloc&) {
    JS_ReportOutOfMemory(cx);
  } catch (const std::exception& e) {
    // The text goes in as an argument, not as the format, so a '%' in it is printed as it stands.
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
  // Key and value become text by ToString, so set(5, null) stores key "5" with the value "null".
  std::string value;  // a missing value is the empty text
  if (!toText(cx, args.get(0), key)) return false;
  if (!args.get(1).isUndefined() && !toText(cx, args.get(1), value)) return false;
  // Leading and trailing white space is cut from the key; a key that ends up empty is ignored
  // without an error.
  key = text::trimmedJsWhiteSpace(key);
  if (key.empty()) return true;
  const auto existing = std::find_if(run.variables.begin(), run.variables.end(),
                                     [&](const records::Variable& v) { return v.key == key; });
  // Only the first variable of that key changes, and a disabled one is enabled again; later
  // variables with the same key stay as they were.
  if (existing != run.variables.end()) {
    existing->value = std::move(value);
    existing->enabled = true;
  } else {
    // Otherwise a new variable with a fresh id goes at the end of the list.
    run.variables.push_back(records::Variable{records::newId(), std::move(key), std::move(value), false, true});
  }
  return true;
}

// pm.environment.get(key): the key as given, untrimmed; disabled variables are not seen.
bool environmentGet(JSContext* cx, JS::CallArgs& args, RunState& run) {
  std::string key;
  if (!toText(cx, args.get(0), key)) return false;
  // The first enabled match wins; with none the answer is the empty string rather than undefined,
  // so a missing key and an empty value look alike. As set trims and get does not, set(" a ", 1)
  // followed by get(" a ") finds nothing.
  const auto found = std::find_if(run.variables.begin(), run.variables.end(),
                                  [&](const records::Variable& v) { return v.enabled && v.key == key; });
  return setStringResult(cx, args, found != run.variables.end() ? std::string_view(found->value) : std::string_view());
}

// pm.environment.unset(key): every variable of that key, enabled or not.
bool environmentUnset(JSContext* cx, JS::CallArgs& args, RunState& run) {
  std::string key;
  if (!toText(cx, args.get(0), key)) return false;
  // The key is compared untrimmed, as in get.
  std::erase_if(run.variables, [&](const records::Variable& v) { return v.key == key; });
  return true;
}

// pm.test(name, fn): fn runs at once; what it throws fails the test and the script goes on.
bool test(JSContext* cx, JS::CallArgs& args, RunState& run) {
  std::string name;
  if (!toText(cx, args.get(0), name)) return false;
  // A missing name converts to the text "undefined"; only an empty or all-white-space name becomes
  // "Untitled test".
  name = text::trimmedJsWhiteSpace(name);
  if (name.empty()) name = "Untitled test";
  TestResult result{std::move(name), true, std::nullopt};
  JS::RootedValue ignored(cx);
  // fn is called with undefined as this and no arguments; a second argument that is not callable
  // throws a TypeError here, which fails the test like any other throw.
  if (!JS::Call(cx, JS::UndefinedHandleValue, args.get(1), JS::HandleValueArray::empty(), &ignored)) {
    // Without a pending exception the engine is stopping the run: nothing may catch that.
    std::string message;
    if (!takePendingMessage(cx, message)) return false;
    result.passed = false;
    result.error = std::move(message);
  }
  // Results keep the order in which the tests ran, and tests of the same name stay separate
  // entries.
  run.tests.push_back(std::move(result));
  return true;
}

// The body as the response record holds it (only the beginning of a spilled one), made once per run.
JSString* responseText(JSContext* cx, const RunState& run) {
  // The string is cached in the global's reserved slot, so every text() and json() call of the run
  // shares one conversion.
  JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
  const JS::Value cached = JS::GetReservedSlot(global, kResponseTextSlot);
  if (cached.isString()) return cached.toString();
  JSString* made = nullptr;
  if (!run.response) {
    made = JS_GetEmptyString(cx);
  } else if (run.response->bodyEncoding == "base64") {
    const std::optional<std::string> bytes = decodeBase64Forgiving(run.response->body);
    if (!bytes) {
      // An undecodable body throws into the script; nothing is cached, so each later call throws
      // again.
      JS_ReportErrorUTF8(cx, "The response body is not valid Base64");
      return nullptr;
    }
    made = newStringFromBytes(cx, *bytes);
  } else {
    made = newStringFromUtf8(cx, run.response->body);
  }
  if (made) JS::SetReservedSlot(global, kResponseTextSlot, JS::StringValue(made));
  return made;
}

bool responseTextNative(JSContext* cx, JS::CallArgs& args, RunState& run) {
  JSString* text = responseText(cx, run);
  if (!text) return false;
  args.rval().setString(text);
  return true;
}

bool responseJson(JSContext* cx, JS::CallArgs& args, RunState& run) {
  if (!run.response) {
    // json() without a response throws, while text() in the same run answers the empty string.
    JS_ReportErrorUTF8(cx, "%s", std::string(kNoResponse).c_str());
    return false;
  }
  JS::RootedString text(cx, responseText(cx, run));
  // A body that is not JSON throws the parser's SyntaxError into the script.
  return text && JS_ParseJSON(cx, text, args.rval());
}

bool doNothing(JSContext*, JS::CallArgs&, RunState&) { return true; }

// setTimeout and setInterval answer an id as usual; the callback never runs.
bool scheduleNever(JSContext*, JS::CallArgs& args, RunState& run) {
  // Ids count up from 1 in each run: a first setTimeout answers 1, a later setInterval 2.
  args.rval().setNumber(++run.lastTimerId);
  return true;
}

bool atob(JSContext* cx, JS::CallArgs& args, RunState&) {
  std::string text;
  if (!toText(cx, args.get(0), text)) return false;
  // The same forgiving decoder as the response body, so atob accepts exactly what that decoder
  // accepts.
  const std::optional<std::string> bytes = decodeBase64Forgiving(text);
  if (!bytes) {
    JS_ReportErrorUTF8(cx, "The string to be decoded is not correctly encoded.");
    return false;
  }
  JSString* string = newStringFromBytes(cx, *bytes);
  if (!string) return false;
  args.rval().setString(string);
  return true;
}

bool btoa(JSContext* cx, JS::CallArgs& args, RunState&) {
  // The argument is converted by ToString, then every UTF-16 unit must be at most 0xFF: "é"
  // encodes to "6Q==", while "€" throws.
  JS::RootedString string(cx, JS::ToString(cx, args.get(0)));
  if (!string) return false;
  std::string bytes;
  bool fits = false;
  if (!stringToBytes(cx, string, bytes, fits)) return false;
  if (!fits) {
    JS_ReportErrorUTF8(cx, "The string to be encoded contains characters outside of the Latin1 range.");
    return false;
  }
  return setStringResult(cx, args, text::encodeBase64(bytes));
}

bool defineFunction(JSContext* cx, JS::HandleObject object, const char* name, JSNative call, unsigned arity) {
  // Each function becomes an enumerable property of its object.
  return JS_DefineFunction(cx, object, name, call, arity, JSPROP_ENUMERATE) != nullptr;
}

JSObject* newHeadersObject(JSContext* cx, const RunState& run) {
  JS::RootedObject headers(cx, JS_NewPlainObject(cx));
  // Without a response, headers is an empty object; a null plain object is answered as null.
  if (!headers || !run.response) return headers;
  for (const auto& [name, value] : run.response->headers) {
    // Defined, not assigned: a header called "__proto__" is a header like any other. A later
    // value of the same name replaces the earlier one.
    JS::RootedString nameString(cx, newStringFromUtf8(cx, name));
    JS::RootedId id(cx);
    JS::RootedValue valueString(cx);
    // Any failed string creation ends the build with null and the engine's error pending.
    JSString* valueText = nameString ? newStringFromUtf8(cx, value) : nullptr;
    if (!valueText) return nullptr;
    valueString.setString(valueText);
    if (!JS_StringToId(cx, nameString, &id) || !JS_DefinePropertyById(cx, headers, id, valueString, JSPROP_ENUMERATE))
      return nullptr;
  }
  return headers;
}

JSObject* newResponseObject(JSContext* cx, const RunState& run) {
  JS::RootedObject response(cx, JS_NewPlainObject(cx));
  JS::RootedObject headers(cx, newHeadersObject(cx, run));
  if (!response || !headers) return nullptr;
  // Without a response the object still exists, with code 0, status "", responseTime 0 and empty
  // headers.
  const records::ResponseRecord none;
  const records::ResponseRecord& record = run.response ? *run.response : none;
  JS::RootedString status(cx, newStringFromUtf8(cx, run.response ? std::string_view(record.statusText) : ""));
  JS::RootedValue responseTime(cx, JS::NumberValue(run.response ? record.latencyMs : 0));
  // Each definition runs only if the one before it succeeded; any failure answers null.
  const bool defined = status &&
                       JS_DefineProperty(cx, response, "code", run.response ? record.status : 0, JSPROP_ENUMERATE) &&
                       JS_DefineProperty(cx, response, "status", status, JSPROP_ENUMERATE) &&
                       JS_DefineProperty(cx, response, "responseTime", responseTime, JSPROP_ENUMERATE) &&
                       JS_DefineProperty(cx, response, "headers", headers, JSPROP_ENUMERATE) &&
                       defineFunction(cx, response, "text", native<responseTextNative>, 0) &&
                       defineFunction(cx, response, "json", native<responseJson>, 0);
  return defined ? response.get() : nullptr;
}

}  // namespace

// Uses the engine's default global class operations, which resolve the standard built-ins on the
// global.
const JSClass kSandboxGlobalClass = {"global",           JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps,
                                     JS_NULL_CLASS_SPEC, JS_NULL_CLASS_EXT,    JS_NULL_OBJECT_OPS};

// The pointer is the RunState that runInFreshContext declares before the context, so it holds only
// while that call is on the stack.
RunState& runState(JSContext* cx) { return *static_cast<RunState*>(JS_GetContextPrivate(cx)); }

bool defineHostFunctions(JSContext* cx, JS::HandleObject global) {
  JS::RootedObject console(cx, JS_NewPlainObject(cx));
  if (!console) return false;
  // Scripts written for other clients log freely; the output is shown nowhere.
  for (const char* method :
       {"log", "info", "warn", "error", "debug", "trace", "dir", "table", "group", "groupCollapsed", "groupEnd", "time",
        "timeEnd", "timeLog", "assert", "count", "countReset", "clear"})
    if (!defineFunction(cx, console, method, native<doNothing>, 0)) return false;
  // console is defined with no flags, so it is not enumerable, while atob, btoa and the timer
  // functions are.
  return JS_DefineProperty(cx, global, "console", console, 0) && defineFunction(cx, global, "atob", native<atob>, 1) &&
         defineFunction(cx, global, "btoa", native<btoa>, 1) &&
         defineFunction(cx, global, "setTimeout", native<scheduleNever>, 2) &&
         defineFunction(cx, global, "setInterval", native<scheduleNever>, 2) &&
         defineFunction(cx, global, "clearTimeout", native<doNothing>, 1) &&
         defineFunction(cx, global, "clearInterval", native<doNothing>, 1);
}

JSObject* newPmObject(JSContext* cx) {
  const RunState& run = runState(cx);
  JS::RootedObject pm(cx, JS_NewPlainObject(cx));
  JS::RootedObject environment(cx, JS_NewPlainObject(cx));
  if (!pm || !environment) return nullptr;
  // The response object is built once here, so its code, status and headers are fixed when pm is
  // made.
  JS::RootedObject response(cx, newResponseObject(cx, run));
  // pm.variables is pm.environment: both work on the one list.
  const bool defined = response && defineFunction(cx, environment, "set", native<environmentSet>, 2) &&
                       defineFunction(cx, environment, "get", native<environmentGet>, 1) &&
                       defineFunction(cx, environment, "unset", native<environmentUnset>, 1) &&
                       JS_DefineProperty(cx, pm, "environment", environment, JSPROP_ENUMERATE) &&
                       JS_DefineProperty(cx, pm, "variables", environment, JSPROP_ENUMERATE) &&
                       JS_DefineProperty(cx, pm, "response", response, JSPROP_ENUMERATE) &&
                       defineFunction(cx, pm, "test", native<test>, 2);
  return defined ? pm.get() : nullptr;
}

}  // namespace vexlo::core::scripts::internal
