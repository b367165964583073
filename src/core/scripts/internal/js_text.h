// Text between the engine and the rest of core: engine strings as UTF-8, UTF-8 and bytes as engine strings.
#pragma once

#include <jsapi.h>

#include <string>
#include <string_view>

namespace vexlo::core::scripts::internal {

// The value turned into text as the language's String(value) does (a symbol gives "Symbol(…)"),
// as UTF-8 with unpaired surrogates replaced. False with the engine's error pending when the
// conversion throws (a user toString may).
bool toText(JSContext* cx, JS::HandleValue value, std::string& out);
bool toUtf8(JSContext* cx, JS::HandleString string, std::string& out);

// What a thrown value says: an error object's message, any other value as text.
bool describeThrown(JSContext* cx, JS::HandleValue thrown, std::string& out);
// The message of the pending exception, which is taken off the context. False when nothing is
// pending (the engine is stopping the run) or describing the value failed in turn.
bool takePendingMessage(JSContext* cx, std::string& message);

// An engine string of UTF-8 text; invalid sequences become U+FFFD.
JSString* newStringFromUtf8(JSContext* cx, std::string_view utf8);
// An engine string with one character per byte (codes 0 to 255).
JSString* newStringFromBytes(JSContext* cx, std::string_view bytes);
// The string's characters as bytes when every one is below 256; `fits` tells whether they were.
bool stringToBytes(JSContext* cx, JS::HandleString string, std::string& out, bool& fits);

}  // namespace vexlo::core::scripts::internal
