/*
 * Writes a JSON parameter dictionary as URL query text in a fixed order. appendPairs flattens
 * nested objects and arrays into bracketed key and leaf pairs, sorting object keys by UTF-16 code
 * units. queryString then percent-escapes each key and value and joins the pairs with "&".
 * percentEscape and numberText are also exported.
 */
#include "net/QueryString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace net {
namespace {

// UTF-16 code units of UTF-8 text; malformed bytes count as themselves, which keeps the
// order total without rejecting anything.
std::u16string utf16Units(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Sequence length from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4;
    // continuation bytes and other values give 0 and count as malformed.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0;
    bool ok = len > 0 && i + len <= s.size();
    if (ok) {
      // Keeps the lead byte's payload bits: length 2 masks with 0x1F, length 3 with 0x0F, length 4
      // with 0x07.
      cp = len == 1 ? c : c & (0xFF >> (len + 1));
      for (int k = 1; k < len; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) { ok = false; break; }
        cp = (cp << 6) | (cc & 0x3F);
      }
    }
    if (!ok) {
      // A malformed or truncated byte becomes one code unit of its own value, and decoding resumes
      // at the very next byte.
      out.push_back(c);
      ++i;
      continue;
    }
    // Beyond the basic plane, split into a surrogate pair; e.g. U+10437 minus 0x10000 is 0x0437,
    // giving 0xD800 + 0x1 = 0xD801 and 0xDC00 + 0x37 = 0xDC37.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

// Decodes both keys on each comparison; comparing unit by unit puts surrogates (0xD800 to 0xDFFF)
// below U+E000 to U+FFFF, unlike a byte comparison.
bool keyLess(const std::string& a, const std::string& b) { return utf16Units(a) < utf16Units(b); }

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

void appendPairs(const std::string& key, const fnd::Json& value,
                 std::vector<std::pair<std::string, const fnd::Json*>>& out) {
  if (value.is_object()) {
    std::vector<std::string> keys;
    for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
    // Distinct keys can tie, e.g. a lone malformed byte and the character with that same code
    // value; the stable sort then keeps their order from the object.
    std::stable_sort(keys.begin(), keys.end(), keyLess);
    // Top-level keys stand alone and deeper ones nest as parent[child], e.g. {u:{x:1}} gives
    // "u[x]"; the brackets are added before escaping and percentEscape keeps them in keys.
    for (const auto& k : keys) appendPairs(key.empty() ? k : key + "[" + k + "]", value.at(k), out);
  } else if (value.is_array()) {
    // Elements keep their order and all share "key[]"; an element that is itself an array gives
    // "key[][]", and an empty array or object adds no pair.
    for (const auto& element : value) appendPairs(key + "[]", element, out);
  } else {
    // Leaves hold a pointer into `value`, so the pairs are only valid while the parameters object
    // lives.
    out.emplace_back(key, &value);
  }
}

}  // namespace

std::string percentEscape(std::string_view text, bool isKey) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // Escaping works per byte, so a multibyte UTF-8 character becomes one %XX per byte.
    if (isUnreserved(c) || (isKey && (c == '[' || c == ']'))) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // Upper-case hex digits: a space (0x20) becomes %20 and "/" (0x2F) %2F.
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
    }
  }
  return out;
}

std::string numberText(const fnd::Json& number) {
  // Booleans are checked before numbers and written as 1 or 0.
  if (number.is_boolean()) return number.get<bool>() ? "1" : "0";
  // Integers, signed or unsigned, keep their exact decimal text from dump(), with no round trip
  // through double.
  if (number.is_number_integer()) return number.dump();
  double d = number.get<double>();
  // Whole values print without a fraction, as the phone's numbers describe themselves.
  if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) {
    return std::to_string(static_cast<long long>(d));
  }
  char buf[64];
  // Shortest text that reads back as the same double, e.g. 0.5 gives "0.5".
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
}

std::string queryString(const fnd::Json& parameters) {
  // Null, arrays and scalars at the top level all give empty text.
  if (!parameters.is_object()) return {};
  std::vector<std::pair<std::string, const fnd::Json*>> pairs;
  appendPairs("", parameters, pairs);
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out.push_back('&');
    out += percentEscape(key, true);
    // A null leaf writes its key with no "="; an empty string still writes "key=".
    if (value->is_null()) continue;
    out.push_back('=');
    // Strings go in unchanged before escaping; numbers and booleans go through numberText first.
    out += percentEscape(value->is_string() ? value->get_ref<const std::string&>() : numberText(*value),
                         false);
  }
  return out;
}

}  // namespace net
