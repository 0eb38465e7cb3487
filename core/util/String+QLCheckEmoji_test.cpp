/*
 * Checks isEmoji against texts whose first character is or is not an emoji by its rules.
 */
#include "core/util/String+QLCheckEmoji.h"

#include <gtest/gtest.h>

namespace {

// Rows cover both ends of the range (U+1D000 in, U+1F9D0 past it), basic-plane symbols that don't
// count, and an emoji that is not first.
TEST(StringQLCheckEmojiTest, JudgesTheFirstCharacter) {
  struct Case {
    const char* text;
    bool emoji;
  } cases[] = {
      {"\U0001F600", true},       {"\U0001F600abc", true}, {"1\u20E3", true},
      {"a", false},               {"\u2600", false},       {"\u2764\uFE0F", false},
      {"", false},                {"a\U0001F600", false},  {"\U0001F9D0", false},  // past U+1F77F
      {"\U0001D000", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isEmoji(c.text), c.emoji) << c.text;
}

}  // namespace
