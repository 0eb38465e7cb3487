/*
 * Checks colour conversions both ways and the name cache; the cache case needs a process of its
 * own, since it must see no cache before load().
 */
#include "colorutility/ColorUtility.h"

#include <gtest/gtest.h>

namespace {

using colorutility::ColorUtility;

TEST(ColorUtilityTest, HexStringIsSixUpperCaseDigits) {
  EXPECT_EQ(ColorUtility::hexString(gfx::Color::rgb(39, 184, 244)), "27B8F4");
  EXPECT_EQ(ColorUtility::hexString(gfx::Color::rgb(0, 10, 255, 0.3)), "000AFF");
  // Components outside 0 to 1 are clamped, -0.5 to 00 and 1.5 to FF, and 0.5 rounds 127.5 up to
  // 80.
  EXPECT_EQ(ColorUtility::hexString(gfx::Color::fromComponents(-0.5, 1.5, 0.5)), "00FF80");
}

TEST(ColorUtilityTest, HexTexts) {
  struct Case {
    const char* text;
    std::optional<gfx::Color> color;
  } cases[] = {
      {"#27B8F4", gfx::Color::rgb(39, 184, 244)},
      {"27b8f4", gfx::Color::rgb(39, 184, 244)},
      {"#fa0", gfx::Color::rgb(255, 170, 0)},
      {"#27B8F480", gfx::Color::rgb(39, 184, 244, 128 / 255.0)},
      {"27zz", std::nullopt},
      {"#27B8F", std::nullopt},
      {"", std::nullopt},
  };
  // Three digits double each one (fa0 to FFAA00), an eight-digit text's last pair is alpha over
  // 255, and any other length or a non-hex digit gives nullopt.
  for (const auto& c : cases) EXPECT_EQ(ColorUtility::colorWithHexString(c.text), c.color) << c.text;
}

// The cache is made once for a process, when the app's classes load: from before that.
TEST(ColorUtilityFreshProcessTest, NamesAreCachedFromAnEmptyCache) {
  EXPECT_EQ(ColorUtility::cachedNameCount(), std::nullopt);
  ColorUtility::load();
  EXPECT_EQ(ColorUtility::cachedNameCount(), 0u);
  EXPECT_EQ(ColorUtility::colorWithName("DodgerBlue"), gfx::Color::rgb(30, 144, 255));
  EXPECT_EQ(ColorUtility::colorWithName("aliceblue"), gfx::Color::rgb(240, 248, 255));
  EXPECT_EQ(ColorUtility::colorWithName("yellowgreen"), gfx::Color::rgb(154, 205, 50));
  EXPECT_EQ(ColorUtility::colorWithName("transparent"), gfx::Color::clear());
  EXPECT_EQ(ColorUtility::colorWithName("bluish"), std::nullopt);
  // Only the four names found are kept; the miss adds nothing, and the second load() below leaves
  // the count as it is.
  EXPECT_EQ(ColorUtility::cachedNameCount(), 4u);
  ColorUtility::load();
  EXPECT_EQ(ColorUtility::cachedNameCount(), 4u);
}

}  // namespace
