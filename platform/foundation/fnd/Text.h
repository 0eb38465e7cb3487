#pragma once
// Text is UTF-8 in std::string. Lengths, indices and ranges the phone's strings report are
// counted in UTF-16 units, so these helpers count the same way where the app depends on it
// (input limits, link ranges, regex matches).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;

  std::size_t end() const { return location + length; }
  bool operator==(const TextRange&) const = default;
};

// One piece of text located both ways: in UTF-16 units (what the phone reports) and in
// bytes of the UTF-8 text (what slices a std::string).
struct TextSpan {
  TextRange utf16;
  TextRange bytes;

  bool operator==(const TextSpan&) const = default;
};

// One code point read from UTF-8. An invalid or truncated sequence reads as U+FFFD one byte
// long, so that every byte belongs to exactly one code point.
struct DecodedCodePoint {
  char32_t value = 0;
  std::size_t length = 0;
  bool valid = false;
};
DecodedCodePoint decodeUtf8At(std::string_view text, std::size_t offset);

bool isValidUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 units of the text; each invalid byte becomes one U+FFFD.
std::u16string toUtf16(std::string_view text);
// UTF-8 of UTF-16 units; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view units);
// For each UTF-16 unit of toUtf16(text), the byte offset of its code point; one more entry,
// text.size(), closes the table.
std::vector<std::size_t> utf16UnitByteOffsets(std::string_view text);

std::size_t utf16Length(std::string_view text);
// The byte offset of the code point holding UTF-16 unit `index`; an index inside a surrogate
// pair gives the pair's start, an index at or past the end gives text.size().
std::size_t utf16IndexToByteOffset(std::string_view text, std::size_t index);
// The text of the UTF-16 range, clamped to the text. A surrogate pair that the range only
// half covers is left out entirely, since half a pair has no UTF-8 form.
std::string utf16Substring(std::string_view text, std::size_t location, std::size_t length);

// User-perceived characters (extended grapheme clusters): a flag, a ZWJ family or a letter
// with combining marks each count once.
std::size_t composedCharacterCount(std::string_view text);
std::vector<TextSpan> composedCharacterRanges(std::string_view text);

// Numbers read as the phone's strings read them: leading white space skipped, an optional
// sign, then digits up to the first character that is not one; 0 when there are none.
// integerValue saturates at the long long range; doubleValue also reads a fraction and an
// exponent, and gives ±infinity on overflow.
long long integerValue(std::string_view text);
double doubleValue(std::string_view text);

// The phone's number description: the shortest text that reads back as the same double,
// integral values without ".0", plain digits for decimal exponents from -4 to 16 and the
// "1e+17" / "1e-05" form beyond.
std::string decimalText(double value);

// Without Unicode white space and line breaks at either end.
std::string trimmed(std::string_view text);
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);

// Like the phone, an empty prefix or suffix is never found.
bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);

// The pieces between occurrences of the separator, empty pieces included; the whole text as
// the one piece when the separator is empty or absent.
std::vector<std::string> split(std::string_view text, std::string_view separator);
// Every non-overlapping occurrence, left to right; the text unchanged for an empty target.
std::string replaceAll(std::string_view text, std::string_view target,
                       std::string_view replacement);

}  // namespace fnd
