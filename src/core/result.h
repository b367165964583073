// Result<T>: a value or an error text, the way errors travel inside core (no exceptions across modules).
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vexlo::core {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  using value_type = T;

  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  // A temporary hands its value over instead of a reference into itself, so
  // `for (auto& e : repo.list().value())` cannot dangle.
  T value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  // `*repo.list()` would be a reference into a temporary that dies at the end of the full
  // expression (a range-for over it dangles): name the Result, or take `value()` by value.
  void operator*() && = delete;
  void operator*() const&& = delete;

  const std::string& error() const { return std::get<1>(state_).message; }
  // The error alone, to hand on as the failure of a Result of another type.
  Error failure() const { return Error{error()}; }

  // The next step, run only on success (as std::expected::and_then); `f` answers a Result.
  template <class F>
  auto andThen(F&& f) && -> std::invoke_result_t<F, T&&> {
    if (!ok()) return failure();
    return std::forward<F>(f)(std::get<0>(std::move(state_)));
  }
  // The value mapped, errors passed on (as std::expected::transform).
  template <class F>
  auto transform(F&& f) && -> Result<std::invoke_result_t<F, T&&>> {
    if (!ok()) return failure();
    return std::forward<F>(f)(std::get<0>(std::move(state_)));
  }

 private:
  std::variant<T, Error> state_;
};

// Result for operations with no value.
template <>
class [[nodiscard]] Result<void> {
 public:
  using value_type = void;

  Result() = default;
  Result(Error error) : error_(std::move(error.message)), failed_(true) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }
  Error failure() const { return Error{error_}; }

 private:
  std::string error_;
  bool failed_ = false;
};

inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace vexlo::core

// Early returns for functions that answer a Result, as absl's and SQLite's error paths read:
//   VEXLO_TRY(expr);                       returns expr's error, if any
//   VEXLO_TRY_ASSIGN(auto rows, expr);     returns expr's error, else moves its value into `rows`
// The error travels unchanged whatever the two Results' value types are.
#define VEXLO_TRY(expr)                                    \
  do {                                                     \
    if (auto vexloTryResult_ = (expr); !vexloTryResult_) { \
      return vexloTryResult_.failure();                    \
    }                                                      \
  } while (false)

#define VEXLO_TRY_CONCAT_INNER(a, b) a##b
#define VEXLO_TRY_CONCAT(a, b) VEXLO_TRY_CONCAT_INNER(a, b)
#define VEXLO_TRY_ASSIGN(lhs, expr) VEXLO_TRY_ASSIGN_IMPL(VEXLO_TRY_CONCAT(vexloTryResult_, __LINE__), lhs, expr)
#define VEXLO_TRY_ASSIGN_IMPL(result, lhs, expr) \
  auto result = (expr);                          \
  if (!result) return result.failure();          \
  lhs = std::move(result).value()
