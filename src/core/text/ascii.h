// ASCII-only case rules: for protocol tokens (header names, schemes, media types) whose case folding
// must not depend on the locale or on Unicode tables.
#pragma once

#include <string>
#include <string_view>

namespace vexlo::core::text {

constexpr char toAsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char32_t toAsciiLower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vexlo::core::text
