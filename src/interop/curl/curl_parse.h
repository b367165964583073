// Reading a pasted curl command line (POSIX shell or Windows) into the parts of a request.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vexlo::interop::curl {

struct NameValue {
  std::string key;
  std::string value;
  bool operator==(const NameValue&) const = default;
};

struct FormPart {
  std::string key;
  std::string value;  // the path for a file part
  bool isFile = false;
  bool operator==(const FormPart&) const = default;
};

// What a command asks for, before it becomes a request.
struct ParsedCurl {
  std::string method;                      // one of the seven methods
  std::string url;                         // with a scheme
  std::vector<NameValue> headers;          // in command order, -A, -b and -e included
  std::optional<std::string> bodyText;     // the data parts joined with "&"
  std::vector<NameValue> urlencodedPairs;  // from --data-urlencode name=value
  std::vector<FormPart> form;              // from -F, --form, --form-string
  std::optional<std::string> user;         // -u as given
  bool insecure = false;                   // -k
  std::vector<std::string> warnings;       // in the order produced
  bool operator==(const ParsedCurl&) const = default;
};

// A command that cannot be imported: what is wrong, what to do, and the warnings gathered so far.
struct CurlError {
  std::string message;
  std::string hint;
  std::vector<std::string> warnings;
  bool operator==(const CurlError&) const = default;
};

class ParseResult {
 public:
  ParseResult(ParsedCurl parsed) : state_(std::move(parsed)) {}  // NOLINT: implicit by design
  ParseResult(CurlError error) : state_(std::move(error)) {}     // NOLINT
  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  const ParsedCurl& value() const { return std::get<0>(state_); }
  const CurlError& error() const { return std::get<1>(state_); }

 private:
  std::variant<ParsedCurl, CurlError> state_;
};

// The address the hints show as an example.
inline constexpr std::string_view kExampleUrl = "https://api.example.com/v1/users";

ParseResult parseCurl(std::string_view text);

// Whether pasted text is a single URL: no white space, and "http://" or "https://" (any letter
// case), or "localhost" or a host name with a top-level part of two or more letters, each with an
// optional port and followed by the end or "/", "?" or "#".
bool looksLikeUrl(std::string_view text);

}  // namespace vexlo::interop::curl
