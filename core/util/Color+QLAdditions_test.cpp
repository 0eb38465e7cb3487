/*
 * Checks hex parsing of colours, including the lenient cases where reading stops early, and that
 * colorWithR takes its components out of 255.
 */
#include "core/util/Color+QLAdditions.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorQLAdditionsTest, HexTextsGiveTheirLow24Bits) {
  // "green" starts with no hex digit, so nothing is read and the colour is black; in "blue" only
  // the leading "b" is read, giving 0x0B.
  struct Case {
    const char* text;
    gfx::Color color;
  } cases[] = {
      {"#27B8F4", gfx::Color::rgb(39, 184, 244)},
      {"27b8f4", gfx::Color::rgb(39, 184, 244)},
      {"FF27B8F4", gfx::Color::rgb(39, 184, 244)},
      {"##27B8F4", gfx::Color::rgb(39, 184, 244)},
      {"green", gfx::Color::rgb(0, 0, 0)},
      {"blue", gfx::Color::rgb(0, 0, 0x0B)},
      {"", gfx::Color::rgb(0, 0, 0)},
      // Reading stops at the first character that is no hex digit.
      {"27zz", gfx::Color::rgb(0, 0, 0x27)},
      {"#DA", gfx::Color::rgb(0, 0, 218)},
  };
  for (const auto& c : cases) EXPECT_EQ(colorFromHexString(c.text), c.color) << c.text;
}

TEST(ColorQLAdditionsTest, ComponentsAreOutOf255) {
  // 255 and 51 out of 255 are 1 and 0.2.
  EXPECT_EQ(colorWithR(255, 0, 51, 0.5), gfx::Color::fromComponents(1, 0, 0.2, 0.5));
}

}  // namespace
