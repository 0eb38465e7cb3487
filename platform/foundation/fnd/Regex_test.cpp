/*
 * Exercises Regex through its public calls: whole-text versus anywhere matching, Unicode-aware
 * classes and options, ranges in both units, empty matches, replacement templates and patterns
 * that fail to compile.
 */
#include "fnd/Regex.h"

#include <gtest/gtest.h>

namespace fnd {
namespace {

TEST(RegexTest, MobileNumberPatternMatchesWholeTextsOnly) {
  // The anchors make matches() and search() agree, so each case checks both against one value. A
  // valid number is a 1 followed by exactly ten digits or asterisks.
  const auto mobile = Regex::make("^1[\\d\\*]{10}$");
  ASSERT_TRUE(mobile);
  const std::pair<const char*, bool> cases[] = {
      {"13812345678", true},   {"138****5678", true},
      {"23812345678", false},  {"1381234567", false},
      {"138123456789", false}, {"138 2345678", false},
      {"+13812345678", false}, {"", false},
      {"1381234567８", true},  // \d takes every decimal digit, full-width ones too
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(mobile->matches(text), expected) << text;
    EXPECT_EQ(mobile->search(text), expected) << text;
  }
}

TEST(RegexTest, DigitAndWordClassesAreUnicodeAware) {
  EXPECT_TRUE(Regex::make("\\d+")->matches("٣٤"));  // Arabic-Indic digits
  EXPECT_TRUE(Regex::make("\\w+")->matches("中文abc"));
  EXPECT_TRUE(Regex::make("\\p{Han}{2}")->matches("汉字"));
  EXPECT_TRUE(Regex::make("ABC", Regex::kCaseInsensitive)->matches("abc"));
  EXPECT_FALSE(Regex::make("ABC")->matches("abc"));
  EXPECT_TRUE(Regex::make("a.c", Regex::kIgnoreMetacharacters)->matches("a.c"));
  EXPECT_FALSE(Regex::make("a.c", Regex::kIgnoreMetacharacters)->matches("abc"));
  // Without kAnchorsMatchLines, ^ and $ bind only to the ends of the whole text, so the middle
  // line is not found.
  EXPECT_TRUE(Regex::make("^b$", Regex::kAnchorsMatchLines)->search("a\nb\nc"));
  EXPECT_FALSE(Regex::make("^b$")->search("a\nb\nc"));
  EXPECT_TRUE(Regex::make("a.b", Regex::kDotMatchesLineSeparators)->matches("a\nb"));
}

TEST(RegexTest, ReportsRangesInUtf16UnitsAndBytes) {
  // "😀" is two UTF-16 units and four bytes; "中" one unit and three bytes.
  const std::string text = "😀a12中b345";
  // The optional (x) never takes part, so each match has four groups with the last one empty. The
  // final 5 has no second digit and yields no match.
  const auto matches = Regex::make("(\\d)(\\d)(x)?")->allMatches(text);
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].range(), (TextRange{3, 2}));
  EXPECT_EQ(matches[0].byteRange(), (TextRange{5, 2}));
  EXPECT_EQ(matches[0].text(text), "12");
  EXPECT_EQ(matches[0].text(text, 2), "2");
  EXPECT_EQ(matches[0].groups.size(), 4u);
  EXPECT_EQ(matches[0].groups[3], std::nullopt);
  EXPECT_EQ(matches[0].text(text, 3), std::nullopt);
  EXPECT_EQ(matches[1].range(), (TextRange{7, 2}));
  // Units 5 and 6 hold 中 and b, so "34" starts at unit 7. 中 fills bytes 7 to 9 and b byte 10, so
  // "34" starts at byte 11.
  EXPECT_EQ(matches[1].byteRange(), (TextRange{11, 2}));

  const auto emoji = Regex::make("\\p{Emoji_Presentation}")->firstMatch(text);
  ASSERT_TRUE(emoji);
  EXPECT_EQ(emoji->range(), (TextRange{0, 2}));
  EXPECT_EQ(emoji->byteRange(), (TextRange{0, 4}));
  EXPECT_EQ(Regex::make("z")->firstMatch(text), std::nullopt);
  EXPECT_TRUE(Regex::make("z")->allMatches(text).empty());
}

TEST(RegexTest, EmptyMatchesAdvanceAndReplaceUsesGroupTemplates) {
  EXPECT_EQ(Regex::make("x*")->allMatches("ab").size(), 3u);
  EXPECT_EQ(Regex::make("(\\d{3})(\\d{4})(\\d{4})")->replace("13812345678", "$1****$3"),
            "138****5678");
  EXPECT_EQ(Regex::make("\\s+")->replace(" 你 好  世界 ", " "), " 你 好 世界 ");
  // The C++ literal holds a backslash then a dollar, so each a becomes a literal $ rather than a
  // group reference.
  EXPECT_EQ(Regex::make("a")->replace("banana", "\\$"), "b$n$n$");
  EXPECT_EQ(Regex::make("q")->replace("banana", "x"), "banana");
}

TEST(RegexTest, RefusesPatternsThatDoNotCompile) {
  // In order: an unclosed group, an unclosed class, reversed bounds, a quantifier with nothing to
  // repeat, and a trailing backslash.
  for (const char* bad : {"(", "[a-", "a{2,1}", "*a", "\\"}) {
    EXPECT_EQ(Regex::make(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace fnd
