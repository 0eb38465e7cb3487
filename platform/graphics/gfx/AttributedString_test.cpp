/*
 * Checks how AttributedString converts between UTF-16 indices and UTF-8 byte offsets on
 * mixed-width characters. It also checks how add, set and append split, merge and join runs.
 */
#include "gfx/AttributedString.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(AttributedStringTest, RangesCountUtf16Units) {
  // "a", "中" (one unit, three bytes), "😀" (two units, four bytes), "b".
  AttributedString s("a中😀b");
  EXPECT_EQ(s.length(), 5u);
  struct Case {
    std::size_t index, byte;
  } cases[] = {{0, 0}, {1, 1}, {2, 4}, {4, 8}, {5, 9}, {9, 9}};
  for (const auto& c : cases) EXPECT_EQ(s.byteOffset(c.index), c.byte) << c.index;
  EXPECT_EQ(s.utf16Index(8), 4u);
}

TEST(AttributedStringTest, AddMergesAndSetReplacesOverRanges) {
  AttributedString s("hello world", {Font::systemFont(14), Color::black(), {}});
  s.addAttributes({{}, Color::red(), {}}, {6, 5});
  s.setAttributes({Font::boldSystemFont(10), {}, {}}, {0, 2});
  // Starting at 20 on an 11-unit string clamps to an empty range, so no run changes.
  s.addAttributes({{}, Color::blue(), {}}, {20, 3});  // outside: nothing
  ASSERT_EQ(s.runs().size(), 3u);
  EXPECT_EQ(s.runs()[0], (AttributedString::Run{{0, 2}, {Font::boldSystemFont(10), {}, {}}}));
  EXPECT_EQ(s.runs()[1], (AttributedString::Run{{2, 4}, {Font::systemFont(14), Color::black(), {}}}));
  EXPECT_EQ(s.runs()[2], (AttributedString::Run{{6, 5}, {Font::systemFont(14), Color::red(), {}}}));
  EXPECT_EQ(s.attributesAt(7).color, Color::red());

  s.append(AttributedString("!", {Font::systemFont(14), Color::red(), {}}));
  // The appended "!" run {11, 1} has the same attributes as {6, 5}, so normalize makes them one
  // run {6, 6}.
  EXPECT_EQ(s.runs().size(), 3u);  // joined with the equal run before it
  EXPECT_EQ(s.runs()[2].range, (TextRange{6, 6}));
}

}  // namespace
}  // namespace gfx
