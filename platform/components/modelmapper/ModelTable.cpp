#include "modelmapper/ModelTable.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace modelmapper::detail {

namespace {

// Only `text` is lowered, so `lowerWord` must already be lower case; a size mismatch fails at
// once, so "nO " never equals "no".
bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerWord[i]) return false;
  }
  return true;
}

// The decimal digits, as the JSON writer gives them, without a writer per number.
template <class N>
std::string decimal(N n) {
  // 24 bytes hold any 64-bit integer in decimal (at most 20 characters with the sign), so to_chars
  // has room for every value passed here.
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, result.ptr);
}

// A number written as text ("12", " 3.5", "-1e3"); the whole text must be the number.
std::optional<double> parseNumber(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t\n\r");
  std::size_t end = text.find_last_not_of(" \t\n\r");
  if (begin == std::string::npos) return std::nullopt;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  // from_chars accepts no leading '+', so one is stepped over; "+5" reads as 5.
  if (*first == '+') ++first;
  double value = 0;
  auto result = std::from_chars(first, last, value);
  // Trailing text such as "12abc" stops the parse short of `last` and is refused, as are results
  // that are infinite or NaN.
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> wordFlag(const std::string& text) {
  if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) return true;
  if (equalsIgnoringCase(text, "false") || equalsIgnoringCase(text, "no")) return false;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> toText(const fnd::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  if (value.is_number_unsigned()) return decimal(value.get<std::uint64_t>());
  if (value.is_number_integer()) return decimal(value.get<std::int64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Whole floats under 1e15 print without a fraction, so 3.0 gives "3"; others use the JSON
    // writer, so 1.5 gives "1.5".
    if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return value.dump();
  }
  return std::nullopt;
}

std::optional<double> toDouble(const fnd::Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // Words are tried before numbers, so "true" gives 1.0 and "No" gives 0.0.
    if (auto flag = wordFlag(text)) return *flag ? 1.0 : 0.0;
    return parseNumber(text);
  }
  return std::nullopt;
}

std::optional<std::int64_t> toInteger(const fnd::Json& value) {
  // Out of range like a double beyond it, rather than wrapped round to a negative count.
  if (value.is_number_unsigned()) {
    const std::uint64_t n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  auto d = toDouble(value);
  if (!d) return std::nullopt;
  // The bounds sit just inside the int64 range, about 9.22e18, so the cast stays defined; 1e19 and
  // -1e19 give nullopt, and 7.9 truncates to 7.
  if (*d >= 9.2e18 || *d <= -9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(*d);
}

std::optional<bool> toFlag(const fnd::Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  auto d = toDouble(value);
  if (!d) return std::nullopt;
  // Any nonzero number is true: "0" gives false, 2.5 gives true, and "maybe" gives nullopt.
  return *d != 0;
}

}  // namespace modelmapper::detail
