/*
 * Maps any JSON value to a long long by its kind, holding it at the bounds where it would not fit.
 */
#include "fnd/JsonInteger.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "fnd/SaturatingCast.h"

namespace fnd {

long long jsonInteger(const Json& value) {
  // The JSON library stores non-negative integers as unsigned, so 9223372036854775808 arrives here
  // and is held at the top.
  if (value.is_number_unsigned()) {
    const std::uint64_t n = value.get<std::uint64_t>();
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
    return n > max ? std::numeric_limits<long long>::max() : static_cast<long long>(n);
  }
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_number_float()) return saturatingCast<long long>(value.get<double>());
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // strtoll holds an overlong text at the bounds, where atoll is undefined.
  if (value.is_string()) return std::strtoll(value.get_ref<const std::string&>().c_str(), nullptr, 10);
  // Null, arrays and objects.
  return 0;
}

}  // namespace fnd
