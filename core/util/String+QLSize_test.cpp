/*
 * Checks the text measures with a 14-point system font, comparing against heights taken from the
 * same calls.
 */
#include "core/util/String+QLSize.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(StringQLSizeTest, TextHeight) {
  auto font = gfx::Font::systemFont(14);
  EXPECT_EQ(ql_textHeight("", 100, font), 0);
  // Latin lines are 1.193 em tall.
  EXPECT_EQ(ql_textHeight("Hello", 300, font), std::ceil(14 * 1.193));
  // The width is one point more than three words need, so the nine words wrap into exactly three
  // lines.
  std::string threeLines = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
  double oneLine = ql_bounceWithSize("aaaa", {300, 1000}, font).height;
  EXPECT_EQ(ql_textHeight(threeLines, ql_sizeWithFont("aaaa aaaa aaaa", font).width + 1, font),
            std::ceil(3 * oneLine));
}

TEST(StringQLSizeTest, LinesAndLimits) {
  auto font = gfx::Font::systemFont(14);
  std::string text = "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa";
  double width = ql_sizeWithFont("aaaa aaaa aaaa", font).width + 1;
  EXPECT_EQ(ql_numOfLines(text, width, font), 3u);
  EXPECT_EQ(ql_textHeight(text, width, font, 2), 2 * font.lineHeight());
  EXPECT_EQ(ql_numlinesWithSize(text, {width, font.lineHeight() * 2}, font), 2);
  auto bound = ql_bounceWithSize(text, {width, 1000}, font);
  EXPECT_LE(bound.width, width);
}

TEST(StringQLSizeTest, ChineseLinesAreTaller) {
  auto font = gfx::Font::systemFont(14);
  // Chinese glyphs make a 19.6-point line, against 14 × 1.193 ≈ 16.7 for Latin letters.
  EXPECT_NEAR(ql_sizeWithFont("家长", font).height, 19.6, 0.01);
  EXPECT_NEAR(ql_sizeWithFont("ab", font).height, 14 * 1.193, 0.01);
}

}  // namespace
