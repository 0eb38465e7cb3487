/*
 * Checks the fnd text helpers against fixed cases: UTF-16 unit and grapheme counts, spans located
 * both in UTF-16 units and UTF-8 bytes, replacement of invalid bytes, clamped substrings, number
 * reading, shortest round-trip number text, trimming, case mapping, and prefix, split and replace.
 * Table-driven tests loop over their cases and stream the input into each failure message, so a
 * failing case names itself. The shared constants are multi-unit sequences whose UTF-16 length,
 * byte length and user-perceived character count all differ.
 */
#include "fnd/Text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace fnd {
namespace {

// U+1F600 (a surrogate pair), a ZWJ family of four, a flag (two regional indicators) and
// "e" with a combining acute.
const std::string kGrin = "\xF0\x9F\x98\x80";
const std::string kFamily =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0"
    "\x9F\x91\xA6";
const std::string kFlag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";
const std::string kAcuteE = "e\xCC\x81";

// Each case states both counts, since they differ for the shared constants: the grin is two UTF-16
// units but one composed character. The loop also checks that toUtf16 agrees with utf16Length and
// that toUtf8(toUtf16(text)) gives back the same bytes, which holds because every case is valid
// UTF-8.
TEST(TextTest, CountsUtf16UnitsAndComposedCharacters) {
  struct Case {
    std::string text;
    std::size_t utf16;
    std::size_t composed;
  };
  // "\r\n" is two units but a single composed character, and the keycap case shows a digit joined
  // to the mark after it.
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"中文测试", 4, 4},
      {kGrin, 2, 1},
      {"a" + kGrin + "b", 4, 3},
      {kFamily, 11, 1},
      {kFlag, 4, 1},
      {kFlag + kFlag, 8, 2},
      {kAcuteE, 2, 1},
      {"1\xE2\x83\xA3", 2, 1},  // keycap
      {"\r\n", 2, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Length(c.text), c.utf16) << c.text;
    EXPECT_EQ(composedCharacterCount(c.text), c.composed) << c.text;
    EXPECT_EQ(toUtf16(c.text).size(), c.utf16) << c.text;
    EXPECT_EQ(toUtf8(toUtf16(c.text)), c.text);
  }
}

TEST(TextTest, ComposedCharacterRangesLocateEachCharacterBothWays) {
  // The expected spans chain together: the family takes UTF-16 units 1 to 11 and bytes 1 to 25, so
  // the next character starts at unit 12 and byte 26. "中" is one unit but three bytes, so the flag
  // then starts at unit 13 and byte 29.
  const std::string text = "a" + kFamily + "中" + kFlag;
  const std::vector<TextSpan> expected = {
      {{0, 1}, {0, 1}},
      {{1, 11}, {1, 25}},
      {{12, 1}, {26, 3}},
      {{13, 4}, {29, 8}},
  };
  EXPECT_EQ(composedCharacterRanges(text), expected);
}

TEST(TextTest, InvalidBytesCountAsOneReplacementEach) {
  // Each bad byte becomes one U+FFFD unit, so "a", the stray byte, the truncated lead byte and "z"
  // count 4 units, not 2 or 3.
  const std::string text = "a\xFF\xC3z";  // stray byte, truncated sequence
  EXPECT_FALSE(isValidUtf8(text));
  EXPECT_EQ(utf16Length(text), 4u);
  EXPECT_EQ(toUtf16(text), u"a\uFFFD\uFFFDz");
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8"}) {
    EXPECT_FALSE(isValidUtf8(bad)) << "overlong, surrogate, too large or truncated";
  }
  EXPECT_TRUE(isValidUtf8("中文" + kFamily));
  EXPECT_EQ(toUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");
}

TEST(TextTest, Utf16SubstringClampsAndNeverSplitsASurrogatePair) {
  // Units 0 to 4 are a, high half, low half, 中, b; their bytes start at 0, 1, 1, 5 and 8, and the
  // text is 9 bytes long.
  const std::string text = "a" + kGrin + "中b";  // units: a, hi, lo, 中, b
  struct Case {
    std::size_t location, length;
    std::string expected;
  };
  // {0, 2} covers "a" and only the high half, so the result is just "a"; {2, 1} covers only the
  // low half and yields nothing.
  const Case cases[] = {
      {0, 1, "a"},   {0, 3, "a" + kGrin},
      {1, 2, kGrin}, {0, 2, "a"},      // ends inside the pair: the pair is left out
      {2, 3, "中b"},                   // starts inside the pair
      {2, 1, ""},    {3, 100, "中b"},  // clamped length
      {100, 5, ""},                    // clamped location
      {0, 5, text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Substring(text, c.location, c.length), c.expected)
        << c.location << "," << c.length;
  }
  EXPECT_EQ(utf16IndexToByteOffset(text, 0), 0u);
  EXPECT_EQ(utf16IndexToByteOffset(text, 1), 1u);
  // Unit 2 is the low half of the pair, so it maps back to the pair's first byte, 1, like unit 1
  // does.
  EXPECT_EQ(utf16IndexToByteOffset(text, 2), 1u);
  EXPECT_EQ(utf16IndexToByteOffset(text, 3), 5u);
  EXPECT_EQ(utf16IndexToByteOffset(text, 4), 8u);
  EXPECT_EQ(utf16IndexToByteOffset(text, 99), text.size());
  // One entry per UTF-16 unit, and the closing entry is text.size(), here 9.
  EXPECT_EQ(utf16UnitByteOffsets(text), (std::vector<std::size_t>{0, 1, 1, 5, 8, 9}));
}

TEST(TextTest, ReadsNumbersAsThePhoneDoes) {
  struct Case {
    const char* text;
    long long integer;
    double real;
  };
  // integerValue stops at the first non-digit, so "3.9" gives 3 and "-0.5" gives 0. A sign must be
  // followed directly by a digit ("- 5" and "--5" read 0). Only doubleValue reads an exponent, and
  // an incomplete one ("7e", "7e+") is ignored. "0x1F" stops at the x after reading 0. One past
  // LLONG_MAX saturates to LLONG_MAX.
  const Case cases[] = {
      {"  42abc", 42, 42},
      {"-7", -7, -7},
      {"+8", 8, 8},
      {"", 0, 0},
      {"abc", 0, 0},
      {"3.9", 3, 3.9},
      {"-0.5", 0, -0.5},
      {".5", 0, 0.5},
      {"5.", 5, 5},
      {".", 0, 0},
      {"- 5", 0, 0},
      {"--5", 0, 0},
      {"\n\t 12 34", 12, 12},
      {"\xE3\x80\x80"
       "9",
       9, 9},  // ideographic space
      {"1e3", 1, 1000},
      {"2.5E-2x", 2, 0.025},
      {"7e", 7, 7},
      {"7e+", 7, 7},
      {"0x1F", 0, 0},
      {"9223372036854775807", LLONG_MAX, 9223372036854775807.0},
      {"9223372036854775808", LLONG_MAX, 9223372036854775808.0},
      {"99999999999999999999999", LLONG_MAX, 1e23},
      {"-9223372036854775808", LLONG_MIN, -9223372036854775808.0},
      {"-99999999999999999999999", LLONG_MIN, -1e23},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(integerValue(c.text), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(doubleValue(c.text), c.real) << c.text;
  }
  // Overflow gives a signed infinity, and underflow gives zero whether the mantissa is tiny or
  // large.
  EXPECT_EQ(doubleValue("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(doubleValue("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(doubleValue("1e-400"), 0.0);
  EXPECT_EQ(doubleValue("0.0000001e-400"), 0.0);
  EXPECT_EQ(doubleValue("123456e-400"), 0.0);
}

TEST(TextTest, DecimalTextIsTheShortestRoundTripForm) {
  // The boundary pairs pin the format: 0.0001 is plain but 0.00001 takes an exponent, and 1e16 is
  // plain but 1e17 is not. -0.0 keeps its sign, and 0.1 + 0.2 shows that the shortest text reading
  // back the same double is printed, not a rounded one.
  const std::pair<double, const char*> cases[] = {
      {3, "3"},
      {2.5, "2.5"},
      {0, "0"},
      {-0.0, "-0"},
      {-12, "-12"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {100000, "100000"},
      {1234.5678, "1234.5678"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1e16, "10000000000000000"},
      {1e17, "1e+17"},
      {1.5e300, "1.5e+300"},
      {98.7654321, "98.7654321"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(decimalText(value), text) << text;
}

TEST(TextTest, TrimsAndMapsCase) {
  // Tabs, line breaks, a carriage return and the ideographic space are removed at both ends, but
  // the space between the words stays.
  EXPECT_EQ(trimmed(" \t\n 你好 世界 \r\n\xE3\x80\x80"), "你好 世界");
  EXPECT_EQ(trimmed("   "), "");
  EXPECT_EQ(trimmed(""), "");
  EXPECT_EQ(lowercased("ÀBC Straße İ"), "àbc straße i̇");
  EXPECT_EQ(uppercased("àbc straße 中"), "ÀBC STRASSE 中");
}

TEST(TextTest, PrefixSuffixSplitAndReplace) {
  EXPECT_TRUE(hasPrefix("http://x", "http"));
  // An empty prefix is refused here, unlike std::string_view::starts_with, which accepts it.
  EXPECT_FALSE(hasPrefix("http://x", ""));
  EXPECT_FALSE(hasPrefix("ht", "http"));
  EXPECT_TRUE(hasSuffix("a.png", ".png"));
  EXPECT_FALSE(hasSuffix("a.png", ""));

  using Pieces = std::vector<std::string>;
  // Empty pieces are kept: between adjacent separators, and at either end when the text starts or
  // ends with one. An empty text still gives one empty piece.
  EXPECT_EQ(split("a&b&&c", "&"), (Pieces{"a", "b", "", "c"}));
  EXPECT_EQ(split("&a&", "&"), (Pieces{"", "a", ""}));
  EXPECT_EQ(split("", "&"), (Pieces{""}));
  EXPECT_EQ(split("abc", ""), (Pieces{"abc"}));
  EXPECT_EQ(split("一，二，三", "，"), (Pieces{"一", "二", "三"}));

  // The search goes left to right without overlap: "aa" matches the first two letters, the third
  // "a" is left, and the result is "ba".
  EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replaceAll("a b c", " ", "%20"), "a%20b%20c");
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(replaceAll("abc", "b", ""), "ac");
}

}  // namespace
}  // namespace fnd
