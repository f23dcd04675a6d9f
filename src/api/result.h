#pragma once

#include <utility>
#include <variant>

#include "api/api_error.h"

namespace orvix {

// A value or the `ApiError` that prevented it: the shape of std::expected<T, ApiError>, which
// C++20 lacks. The member names follow std::expected so that moving to it later is a rename.
// Reading `value()` of a failed result (or `error()` of a successful one) throws
// std::bad_variant_access.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(ApiError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  T& operator*() & { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }

  const ApiError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, ApiError> state_;
};

// Success without a value, or the error.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(ApiError error) : error_(std::move(error)), failed_(true) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }

  const ApiError& error() const {
    if (!failed_) throw std::bad_variant_access();
    return error_;
  }

 private:
  ApiError error_;
  bool failed_ = false;
};

}  // namespace orvix
