/*
 * Turns a JSON boolean or number into decimal text; any other JSON kind gives an empty string.
 */
#include "core/util/Number+QLAdditions.h"

#include <nlohmann/json.hpp>

#include "fnd/Text.h"

std::string toString(const fnd::Json& number) {
  if (number.is_boolean()) return number.get<bool>() ? "1" : "0";
  // Unsigned is tested first because an unsigned JSON value also answers true to
  // is_number_integer, and reading it as long long would wrap values above that type's maximum.
  if (number.is_number_unsigned()) return std::to_string(number.get<unsigned long long>());
  if (number.is_number_integer()) return std::to_string(number.get<long long>());
  if (number.is_number_float()) return fnd::decimalText(number.get<double>());
  return {};
}
