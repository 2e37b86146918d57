#pragma once

// Integer fields of JSON that comes from outside (peers, the cloud, files).
// nlohmann's get<T>() converts a float to an integer type with a plain cast,
// which is undefined when the float is out of the type's range; these read an
// integer only when it is one T holds.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace platform {

// The value as T when it is a JSON integer (not a float, boolean or string)
// that T holds; nothing otherwise.
template <typename T, typename Json>
std::optional<T> JsonInteger(const Json& value) noexcept {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "an integer type");
  if (const auto* u = value.template get_ptr<const typename Json::number_unsigned_t*>()) {
    if (*u > static_cast<std::make_unsigned_t<T>>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(*u);
  }
  if (const auto* i = value.template get_ptr<const typename Json::number_integer_t*>()) {
    const std::int64_t n = *i;
    if constexpr (std::is_signed_v<T>) {
      if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          n > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        return std::nullopt;
      }
    } else {
      if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) return std::nullopt;
    }
    return static_cast<T>(n);
  }
  return std::nullopt;
}

// JsonInteger for readers whose bad-field path is nlohmann's exceptions: a
// value that is no number throws the type_error get<T>() throws; a float, or
// an integer T does not hold, a type_error that names the value.
template <typename T, typename Json>
T GetJsonInteger(const Json& value) {
  if (const auto n = JsonInteger<T>(value)) return *n;
  if (!value.is_number()) {
    throw Json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(), &value);
  }
  if (value.is_number_float()) {
    throw Json::type_error::create(302, "type must be an integer, but is " + value.dump(), &value);
  }
  throw Json::type_error::create(302, "number out of range: " + value.dump(), &value);
}

// A JSON number as the JSON library converts it to T (an integer keeps its
// low bits, a float is truncated toward zero) for formats that allow that;
// nothing for a float whose truncation T does not hold, and for a value that
// is no number.
template <typename T, typename Json>
std::optional<T> JsonNumber(const Json& value) noexcept {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "an integer type");
  if (const auto* f = value.template get_ptr<const typename Json::number_float_t*>()) {
    const double t = std::trunc(static_cast<double>(*f));
    // max() + 1 is a power of two, exact as a double; min() is 0 or one too.
    const bool fits = t >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      t < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!fits) return std::nullopt;
    return static_cast<T>(t);
  }
  if (const auto* u = value.template get_ptr<const typename Json::number_unsigned_t*>()) return static_cast<T>(*u);
  if (const auto* i = value.template get_ptr<const typename Json::number_integer_t*>()) return static_cast<T>(*i);
  return std::nullopt;
}

// get<T>() with JsonNumber's float check: what get<T>() refuses throws its
// type_error (it takes a boolean as 0 or 1 for most T), and a float T does not
// hold a type_error instead of being cast.
template <typename T, typename Json>
T ConvertJsonNumber(const Json& value) {
  if (value.is_number_float()) {
    if (const auto n = JsonNumber<T>(value)) return *n;
    throw Json::type_error::create(302, "number out of range: " + value.dump(), &value);
  }
  return value.template get<T>();
}

}  // namespace platform
