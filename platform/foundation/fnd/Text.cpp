/*
 * UTF-8 text helpers that decode byte by byte and treat each malformed byte as one U+FFFD that is
 * one byte and one UTF-16 unit long. Because of that, byte counts, UTF-16 counts and offset tables
 * built by separate walks over the same text stay in step. UTF-16 indexes are mapped back to byte
 * offsets for substrings and for ICU grapheme breaking, and case mapping goes through ICU strings
 * in the root locale. Number parsing clamps integers and turns out-of-range doubles into infinity
 * or zero, and decimalText prints the shortest round-trip digits in plain or scientific form.
 */
#include "fnd/Text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace fnd {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes that fail to decode never count as white space, so trimming and parsing stop at them.
bool isWhiteSpace(const DecodedCodePoint& c) {
  return c.valid && u_isUWhiteSpace(UChar32(c.value));
}

std::size_t skipWhiteSpace(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    const auto c = decodeUtf8At(text, offset);
    if (!isWhiteSpace(c)) break;
    offset += c.length;
  }
  return offset;
}

// Code points above U+FFFF take a surrogate pair; the U+FFFD from a bad byte takes one unit.
std::size_t utf16Units(const DecodedCodePoint& c) { return c.value > 0xFFFF ? 2 : 1; }

icu::UnicodeString toUnicodeString(const std::u16string& units) {
  return icu::UnicodeString(units.data(), int32_t(units.size()));
}

std::string unicodeToUtf8(const icu::UnicodeString& s) {
  return fnd::toUtf8(std::u16string_view(s.getBuffer(), std::size_t(s.length())));
}

}  // namespace

// Needs offset < text.size(). Lead bytes C0, C1 and F5 to FF are rejected outright because they
// can only start overlong or out-of-range forms. An invalid result always has length 1, so callers
// resume at the very next byte.
DecodedCodePoint decodeUtf8At(std::string_view text, std::size_t offset) {
  const auto invalid = DecodedCodePoint{kReplacement, 1, false};
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return invalid;
  }
  if (offset + length > text.size()) return invalid;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[offset + i]);
    if (!isContinuation(c)) return invalid;
    // Each continuation byte adds six bits, e.g. C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
    value = (value << 6) | (c & 0x3F);
  }
  // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
  if (value < minimum || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    return invalid;
  }
  return {value, length, true};
}

// True for empty text.
bool isValidUtf8(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    if (!c.valid) return false;
    offset += c.length;
  }
  return true;
}

// Expects a valid scalar value; the branch is picked by how many bits the value needs, e.g. U+00E9
// takes the two-byte branch and writes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

std::u16string toUtf16(std::string_view text) {
  std::u16string units;
  // Reserving the byte count is enough, since no code point takes more UTF-16 units than UTF-8
  // bytes.
  units.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    // Example: U+1F600 minus 0x10000 is 0xF600, giving the high unit 0xD83D and the low unit
    // 0xDE00.
    if (c.value > 0xFFFF) {
      units.push_back(char16_t(0xD800 + ((c.value - 0x10000) >> 10)));
      units.push_back(char16_t(0xDC00 + ((c.value - 0x10000) & 0x3FF)));
    } else {
      units.push_back(char16_t(c.value));
    }
    offset += c.length;
  }
  return units;
}

std::string toUtf8(std::u16string_view units) {
  std::string out;
  // No single unit yields more than three bytes, and a pair yields four bytes from two units.
  out.reserve(units.size() * 3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

// Entry i holds the byte offset of the code point containing UTF-16 unit i, with both units of a
// pair sharing one offset. A final entry equal to text.size() lets an end index map too; e.g. "a😀"
// gives {0, 1, 1, 5}.
std::vector<std::size_t> utf16UnitByteOffsets(std::string_view text) {
  std::vector<std::size_t> offsets;
  offsets.reserve(text.size() + 1);
  for (std::size_t offset = 0; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    for (std::size_t i = 0; i < utf16Units(c); ++i) offsets.push_back(offset);
    offset += c.length;
  }
  offsets.push_back(text.size());
  return offsets;
}

std::size_t utf16Length(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    length += utf16Units(c);
    offset += c.length;
  }
  return length;
}

// Returns the start of the code point whose units cover index, so an index inside a surrogate pair
// maps to the pair's first byte; an index at or past the UTF-16 length gives text.size().
std::size_t utf16IndexToByteOffset(std::string_view text, std::size_t index) {
  std::size_t units = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    units += utf16Units(c);
    if (units > index) return offset;
    offset += c.length;
  }
  return text.size();
}

// Clamps location and length to the UTF-16 length first, so no call reaches past the end.
std::string utf16Substring(std::string_view text, std::size_t location, std::size_t length) {
  const std::size_t total = utf16Length(text);
  location = std::min(location, total);
  length = std::min(length, total - location);
  const std::size_t end = location + length;
  std::size_t units = 0;
  std::size_t first = text.size();
  std::size_t last = text.size();
  // Example: "a😀b" with location 2 and length 2 (end 4). 'a' lies before location, the emoji
  // starts at unit 1 so it is skipped, and 'b' sets first to byte 5. Nothing passes end, so last
  // stays at the end and the result is "b".
  for (std::size_t offset = 0; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    // A code point is kept only when all its units lie inside [location, end).
    if (first == text.size() && units >= location) first = offset;
    if (units + utf16Units(c) > end) {
      last = offset;
      break;
    }
    units += utf16Units(c);
    offset += c.length;
  }
  // first stays at text.size() when location equals the total or no code point starts inside the
  // range, which yields an empty result.
  if (first >= last) return {};
  return std::string(text.substr(first, last - first));
}

// Spans are grapheme clusters from ICU's root-locale character breaks, each given both as a UTF-16
// range and as a byte range; empty text or a failed iterator gives no spans.
std::vector<TextSpan> composedCharacterRanges(std::string_view text) {
  std::vector<TextSpan> spans;
  if (text.empty()) return spans;
  const std::u16string units = toUtf16(text);
  const std::vector<std::size_t> byteOffsets = utf16UnitByteOffsets(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return spans;
  const icu::UnicodeString string = toUnicodeString(units);
  breaks->setText(string);
  std::int32_t start = breaks->first();
  for (std::int32_t end = breaks->next(); end != icu::BreakIterator::DONE;
       start = end, end = breaks->next()) {
    // ICU reports UTF-16 indexes, which the offset table turns into byte offsets; its final entry
    // covers the last break at the string's end.
    const std::size_t byteStart = byteOffsets[std::size_t(start)];
    const std::size_t byteEnd = byteOffsets[std::size_t(end)];
    spans.push_back(
        {{std::size_t(start), std::size_t(end - start)}, {byteStart, byteEnd - byteStart}});
  }
  return spans;
}

std::size_t composedCharacterCount(std::string_view text) {
  return composedCharacterRanges(text).size();
}

// Skips leading Unicode white space and one sign, then reads digits up to the first non-digit; no
// digits gives 0, and overflow clamps to LLONG_MAX or LLONG_MIN.
long long integerValue(std::string_view text) {
  std::size_t i = skipWhiteSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate toward the sign so that LLONG_MIN itself is reachable.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (negative) {
      // Example: for "-9223372036854775808", value is -922337203685477580 before the last digit
      // and (LLONG_MIN + 8) / 10 equals it. The check passes and value becomes exactly LLONG_MIN.
      if (value < (LLONG_MIN + digit) / 10) return LLONG_MIN;
      value = value * 10 - digit;
    } else {
      if (value > (LLONG_MAX - digit) / 10) return LLONG_MAX;
      value = value * 10 + digit;
    }
  }
  return value;
}

// The sign is taken here so that from_chars only sees the unsigned mantissa; malformed text gives
// 0, and any text after the number is ignored.
double doubleValue(std::string_view text) {
  std::size_t i = skipWhiteSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  auto isDigit = [&](std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
  };
  // The decimal exponent of the leading significant digit, to tell overflow from underflow.
  long magnitude = 0;
  bool significant = false;
  // Example: "123.4" ends with magnitude 2 and "0.001" with -3, the position of the first nonzero
  // digit.
  for (; isDigit(i); ++i) {
    if (significant)
      ++magnitude;
    else if (text[i] != '0')
      significant = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; isDigit(i); ++i) {
      if (!significant) {
        --magnitude;
        if (text[i] != '0') significant = true;
      }
    }
  }
  // No digits, or a lone ".", is not a number.
  if (i == start || (i == start + 1 && text[start] == '.')) return 0;
  std::size_t end = i;
  // The exponent is taken only when digits follow it, so "1e" and "1e+" parse as 1.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (isDigit(j)) {
      while (isDigit(j)) ++j;
      end = j;
    }
  }
  double value = 0;
  const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, value);
  // Out of range, the position of the leading digit plus the written exponent decides the result.
  // For example, "123e400" gives 2 + 400 > 0 and so infinity, while "0.001e-400" gives -403 and so
  // zero.
  if (error == std::errc::result_out_of_range) {
    const double exponent =
        end > i ? std::strtod(std::string(text.substr(i + 1, end - i - 1)).c_str(), nullptr) : 0;
    value = double(magnitude) + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc()) {
    value = 0;
  }
  return negative ? -value : value;
}

// Shortest round-trip digits from to_chars, written in plain decimal when the decimal exponent is
// between -4 and 16, and otherwise left in to_chars scientific form such as "1e+17".
std::string decimalText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string scientific(buffer, result.ptr);
  const std::size_t e = scientific.find('e');
  // atoi reads the signed exponent after 'e', e.g. "+03" as 3.
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  if (exponent < -4 || exponent >= 17) return scientific;
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t k = negative ? 1 : 0; k < e; ++k) {
    if (scientific[k] != '.') digits.push_back(scientific[k]);
  }
  std::string out = negative ? "-" : "";
  // Examples: 0.001 ("1e-03") gives "0." plus two zeros and "1"; 100000 ("1e+05") gives "1" plus
  // five zeros; 1234.5 ("1.2345e+03") puts the point after four digits.
  if (exponent < 0) {
    out += "0.";
    out.append(std::size_t(-exponent - 1), '0');
    out += digits;
  } else if (std::size_t(exponent) + 1 >= digits.size()) {
    out += digits;
    out.append(std::size_t(exponent) + 1 - digits.size(), '0');
  } else {
    out += digits.substr(0, std::size_t(exponent) + 1);
    out += '.';
    out += digits.substr(std::size_t(exponent) + 1);
  }
  return out;
}

// Keeps everything from the first to the last non-white-space code point; text that is all white
// space gives an empty string.
std::string trimmed(std::string_view text) {
  const std::size_t first = skipWhiteSpace(text);
  std::size_t last = first;
  for (std::size_t offset = first; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    offset += c.length;
    if (!isWhiteSpace(c)) last = offset;
  }
  return std::string(text.substr(first, last - first));
}

// Uses the root-locale ICU mapping, so the result can differ in length from the input; bad bytes
// come back as U+FFFD.
std::string lowercased(std::string_view text) {
  icu::UnicodeString s = toUnicodeString(toUtf16(text));
  return unicodeToUtf8(s.toLower(icu::Locale::getRoot()));
}

std::string uppercased(std::string_view text) {
  icu::UnicodeString s = toUnicodeString(toUtf16(text));
  return unicodeToUtf8(s.toUpper(icu::Locale::getRoot()));
}

// Unlike starts_with, an empty prefix never matches.
bool hasPrefix(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.starts_with(prefix);
}

// Unlike ends_with, an empty suffix never matches.
bool hasSuffix(std::string_view text, std::string_view suffix) {
  return !suffix.empty() && text.ends_with(suffix);
}

// Adjacent separators, or separators at either end, give empty pieces, so n matches give n + 1
// pieces; an empty separator gives the whole text as one piece.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
  if (separator.empty()) return {std::string(text)};
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t found = text.find(separator); found != std::string_view::npos;
       found = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// Replaces non-overlapping matches from the left. Inserted text is not searched again, and an
// empty target leaves the text unchanged.
std::string replaceAll(std::string_view text, std::string_view target,
                       std::string_view replacement) {
  if (target.empty()) return std::string(text);
  std::string out;
  std::size_t start = 0;
  for (std::size_t found = text.find(target); found != std::string_view::npos;
       found = text.find(target, start)) {
    out.append(text.substr(start, found - start));
    out.append(replacement);
    start = found + target.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace fnd
