// Conversions of text and thrown values between the engine's UTF-16 strings and core's UTF-8.
#include "core/scripts/internal/js_text.h"

#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/String.h>
#include <js/Symbol.h>

#include "core/text/utf8.h"

namespace vexlo::core::scripts::internal {

// Flattens the string, sizes the buffer to its exact UTF-8 length, then trims to the count the
// deflation reports written; false means the engine has an exception pending.
bool toUtf8(JSContext* cx, JS::HandleString string, std::string& out) {
  JSLinearString* linear = JS_EnsureLinearString(cx, string);
  if (!linear) return false;
  out.resize(JS::GetDeflatedUTF8StringLength(linear));
  const std::size_t written = JS::DeflateStringToUTF8Buffer(linear, mozilla::Span<char>(out.data(), out.size()));
  out.resize(written);
  return true;
}

// Any value but a symbol goes through the language's ToString, which may call a user toString or
// valueOf that throws.
bool toText(JSContext* cx, JS::HandleValue value, std::string& out) {
  if (value.isSymbol()) {
    // ToString refuses symbols; String(symbol) gives its descriptive text.
    JS::RootedSymbol symbol(cx, value.toSymbol());
    JS::RootedString description(cx, JS::GetSymbolDescription(symbol));
    std::string inner;
    // A symbol without a description, as from Symbol(), gives "Symbol()".
    if (description && !toUtf8(cx, description, inner)) return false;
    out = "Symbol(" + inner + ")";
    return true;
  }
  JS::RootedString string(cx, JS::ToString(cx, value));
  return string && toUtf8(cx, string, out);
}

// Error objects, subclasses included, are reduced to their message property, so a thrown
// TypeError("x") reads "x" without its name; any other value is converted as text.
bool describeThrown(JSContext* cx, JS::HandleValue thrown, std::string& out) {
  if (thrown.isObject()) {
    JS::RootedObject object(cx, &thrown.toObject());
    js::ESClass kind = js::ESClass::Other;
    if (!JS::GetBuiltinClass(cx, object, &kind)) return false;
    if (kind == js::ESClass::Error) {
      JS::RootedValue message(cx);
      return JS_GetProperty(cx, object, "message", &message) && toText(cx, message, out);
    }
  }
  return toText(cx, thrown, out);
}

bool takePendingMessage(JSContext* cx, std::string& message) {
  // Describing may run a user toString that throws again; give up after a few rounds.
  for (int round = 0; round < 3; ++round) {
    JS::RootedValue thrown(cx);
    // No pending exception means the engine ended the run without one, as the interrupt callback
    // does; callers then check whether a stop was requested.
    if (!JS_IsExceptionPending(cx) || !JS_GetPendingException(cx, &thrown)) return false;
    JS_ClearPendingException(cx);
    if (describeThrown(cx, thrown, message)) return true;
  }
  return false;
}

JSString* newStringFromUtf8(JSContext* cx, std::string_view utf8) {
  // Invalid input is first repaired by core's own text functions, so the engine is only handed
  // valid UTF-8.
  if (!text::isValidUtf8(utf8)) {
    const std::string valid = text::toValidUtf8(std::string(utf8));
    return JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(valid.data(), valid.size()));
  }
  return JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(utf8.data(), utf8.size()));
}

JSString* newStringFromBytes(JSContext* cx, std::string_view bytes) {
  // The engine takes chars as Latin-1, which is one character per byte.
  return JS_NewStringCopyN(cx, bytes.data(), bytes.size());
}

// `fits` turns false at the first unit above 0xFF, and `out` then holds only the bytes before it;
// the answer is false only when the copy fails. For example "aé" gives the bytes 0x61 0xE9.
bool stringToBytes(JSContext* cx, JS::HandleString string, std::string& out, bool& fits) {
  std::u16string units(JS_GetStringLength(string), u'\0');
  if (!JS_CopyStringChars(cx, mozilla::Range<char16_t>(units.data(), units.size()), string)) return false;
  out.clear();
  out.reserve(units.size());
  fits = true;
  for (const char16_t unit : units) {
    if (unit > 0xFF) {
      fits = false;
      return true;
    }
    out.push_back(static_cast<char>(unit));
  }
  return true;
}

}  // namespace vexlo::core::scripts::internal
