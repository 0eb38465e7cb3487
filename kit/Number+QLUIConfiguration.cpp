/*
 * Parses config entries as numbers. Leading spaces and a sign are stripped by hand before
 * from_chars reads the digits as a float, and the sign is applied to the result.
 */
#include "kit/Number+QLUIConfiguration.h"

#include <cctype>
#include <charconv>

double ql_floatWithConfig(const QLUIConfig& config) { return ql_floatValue(ql_configEntry(config)); }

double ql_floatValue(const std::string& text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  float value = 0;
  auto result = std::from_chars(p, end, value, std::chars_format::general);
  // Text after the number is ignored, so "17b" reads as 17.
  if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range) return 0;
  return negative ? -static_cast<double>(value) : static_cast<double>(value);
}
