// Optional text as the records hold it: one pointer, so an absent value costs 8 bytes, not 40.
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vexlo::core::records {

// Reads like std::optional<std::string>, which it replaces in the records. Most optional fields
// of a record are absent (the sync metadata of local data, the credentials of the auth types a
// request does not use): a request carries thirteen of them, and at 40 bytes each they were
// half of every request held in memory. A present value lives on the heap behind the pointer.
class OptString {
 public:
  OptString() noexcept = default;
  OptString(std::nullopt_t) noexcept {}                                          // NOLINT(google-explicit-constructor)
  OptString(std::string text) : text_(std::make_unique<std::string>(std::move(text))) {}  // NOLINT
  OptString(const char* text) : text_(std::make_unique<std::string>(text)) {}   // NOLINT(google-explicit-constructor)
  explicit OptString(std::string_view text) : text_(std::make_unique<std::string>(text)) {}
  OptString(const std::optional<std::string>& other)  // NOLINT(google-explicit-constructor)
      : text_(other ? std::make_unique<std::string>(*other) : nullptr) {}
  OptString(std::optional<std::string>&& other)  // NOLINT(google-explicit-constructor)
      : text_(other ? std::make_unique<std::string>(std::move(*other)) : nullptr) {}
  OptString(const OptString& other) : text_(other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr) {}
  OptString(OptString&&) noexcept = default;
  ~OptString() = default;

  OptString& operator=(const OptString& other) {
    if (this != &other) assign(other.text_.get());
    return *this;
  }
  OptString& operator=(OptString&&) noexcept = default;
  OptString& operator=(std::nullopt_t) noexcept {
    text_.reset();
    return *this;
  }
  OptString& operator=(std::string text) {
    if (text_) {
      *text_ = std::move(text);
    } else {
      text_ = std::make_unique<std::string>(std::move(text));
    }
    return *this;
  }
  OptString& operator=(const char* text) { return *this = std::string(text); }
  OptString& operator=(const std::optional<std::string>& other) {
    assign(other ? &*other : nullptr);
    return *this;
  }
  OptString& operator=(std::optional<std::string>&& other) {
    if (other) return *this = std::move(*other);
    text_.reset();
    return *this;
  }

  bool has_value() const noexcept { return text_ != nullptr; }  // NOLINT(readability-identifier-naming)
  explicit operator bool() const noexcept { return has_value(); }

  const std::string& operator*() const& noexcept { return *text_; }
  std::string& operator*() & noexcept { return *text_; }
  std::string&& operator*() && noexcept { return std::move(*text_); }
  const std::string* operator->() const noexcept { return text_.get(); }
  std::string* operator->() noexcept { return text_.get(); }

  const std::string& value() const& {
    if (!text_) throw std::bad_optional_access();
    return *text_;
  }
  std::string& value() & {
    if (!text_) throw std::bad_optional_access();
    return *text_;
  }
  std::string value_or(std::string_view fallback) const {  // NOLINT(readability-identifier-naming)
    return text_ ? *text_ : std::string(fallback);
  }

  void reset() noexcept { text_.reset(); }
  template <typename... Args>
  std::string& emplace(Args&&... args) {
    text_ = std::make_unique<std::string>(std::forward<Args>(args)...);
    return *text_;
  }

  // A copy as the standard type, for the interfaces that take it (statement bindings, editors).
  operator std::optional<std::string>() const {  // NOLINT(google-explicit-constructor)
    return text_ ? std::optional<std::string>(*text_) : std::nullopt;
  }

  friend bool operator==(const OptString& a, const OptString& b) {
    if (!a.text_ || !b.text_) return a.text_ == b.text_;
    return *a.text_ == *b.text_;
  }
  friend bool operator==(const OptString& a, std::nullopt_t) noexcept { return !a.text_; }
  // Spelled out so that std::optional's own templates, which compare an absent value with
  // anything as unequal, are not chosen: absent equals absent here too.
  friend bool operator==(const OptString& a, const std::optional<std::string>& b) {
    if (!a.text_ || !b) return !a.text_ && !b;
    return *a.text_ == *b;
  }
  // Like std::optional: equal to a text only when present and the same.
  template <typename T>
    requires(std::convertible_to<const T&, std::string_view> && !std::same_as<T, OptString>)
  friend bool operator==(const OptString& a, const T& b) {
    return a.text_ && std::string_view(*a.text_) == std::string_view(b);
  }

 private:
  void assign(const std::string* text) {
    if (!text) {
      text_.reset();
    } else if (text_) {
      *text_ = *text;
    } else {
      text_ = std::make_unique<std::string>(*text);
    }
  }

  std::unique_ptr<std::string> text_;
};

}  // namespace vexlo::core::records
