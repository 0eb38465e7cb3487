/*
 * Checks the fixed font metrics at one size, the fallback of named fonts to the one family with
 * only a bold choice, and the hue, saturation and brightness conversion to RGB.
 */
#include "gfx/Font.h"

#include <gtest/gtest.h>

#include "gfx/Color.h"

namespace gfx {
namespace {

TEST(FontTest, SystemMetricsFollowThePhone) {
  Font f = Font::systemFont(14);
  // 0.952 × 14 = 13.328 and -0.241 × 14 = -3.374; their difference, 16.702, rounds up to 17.
  EXPECT_NEAR(f.ascender(), 13.328, 1e-9);
  EXPECT_NEAR(f.descender(), -3.374, 1e-9);
  EXPECT_NEAR(f.lineHeight(), 16.702, 1e-9);
  EXPECT_EQ(std::ceil(f.ascender() - f.descender()), 17);
  // The bold face shares the regular metrics.
  EXPECT_EQ(Font::boldSystemFont(14).lineHeight(), f.lineHeight());
}

TEST(FontTest, NamedFontsFallBackToTheSystemFaces) {
  struct Case {
    std::string name;
    bool bold;
  } cases[] = {{"Arial-BoldMT", true}, {"AvenirNext-Regular", false}, {"NoSuchFont", false}, {"", false}};
  for (const auto& c : cases) {
    Font f = Font::named(c.name, 15);
    EXPECT_EQ(f.isBold(), c.bold) << c.name;
    EXPECT_EQ(f.familyName(), "Noto Sans CJK SC") << c.name;
    EXPECT_EQ(f.pointSize(), 15) << c.name;
    // The requested name is kept exactly as given, even when the face falls back.
    EXPECT_EQ(f.fontName(), c.name);
  }
  EXPECT_EQ(Font::systemFont(12).withSize(20), Font::systemFont(20));
}

TEST(ColorTest, HueSaturationBrightness) {
  struct Case {
    double h, s, b;
    Color color;
  } cases[] = {{0, 1, 1, Color::red()}, {1.0 / 3, 1, 1, Color::green()}, {2.0 / 3, 1, 1, Color::blue()},
               {0.5, 0, 0.5, Color::white(0.5, 1)}, {1, 1, 1, Color::red()}};
  for (const auto& c : cases) {
    Color got = Color::hsb(c.h, c.s, c.b);
    // Alpha is not compared.
    EXPECT_NEAR(got.r, c.color.r, 1e-9) << c.h;
    EXPECT_NEAR(got.g, c.color.g, 1e-9) << c.h;
    EXPECT_NEAR(got.b, c.color.b, 1e-9) << c.h;
  }
}

}  // namespace
}  // namespace gfx
