#include "imagefilters/DivideBlend.h"

#include <gtest/gtest.h>

#include "imagefilters/ColorFilters.h"

namespace imagefilters {
namespace {

ArgbBuffer divideBlendPixel(std::uint32_t word) {
  ArgbBuffer buffer(1, 1);
  buffer.words[0] = word;
  return buffer;
}

TEST(DivideBlendTest, DividesOpaqueChannelsAndNeverMakesNaN) {
  struct Case {
    const char* name;
    std::uint32_t base, overlay, expected;
  } cases[] = {
      // r 51/204 = 0.25 → 64, g 60/240 = 0.25 → 64, b 200/100 = 2 → limited to 255.
      {"quotients", 0xFF333CC8u, 0xFFCCF064u, 0xFF4040FFu},
      // A zero overlay channel takes the first branch: Oa·Ba = 1.
      {"zero overlay channels", 0xFF323232u, 0xFF000000u, 0xFFFFFFFFu},
      {"black by black", 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu},
      // A transparent overlay leaves the base: B.c·(1 − 0), alpha Ba.
      {"transparent overlay", 0x80402010u, 0x00000000u, 0x80402010u},
      // Transparent base over opaque overlay: the overlay shows, alpha 1.
      {"transparent base", 0x00000000u, 0xFF806040u, 0xFF806040u},
      // Both half alpha (128/255 = 0.50196), overlay channels 0.50196: each quotient B.c·Oa² / O.c
      // is B.c·0.50196, under Oa·Ba = 0.25197, so r 0.12598 + 0.24999 + 0.12500 → 127.75 → 128,
      // g 0.06299 + 0.24999 + 0.06250 → 95.75 → 96, b → 79.75 → 80; alpha 0.75195 → 192.
      {"translucent quotients", 0x80402010u, 0x80808080u, 0xC0806050u},
      // r: 0.50196³ / 0.06275 = 2.0157 is over 0.25197, so 0.25197 + 0.03125 + 0.24999 → 136;
      // g and b are 0 / 0, which takes Oa·Ba → 64.25 → 64.
      {"translucent, limited and zero over zero", 0x80800000u, 0x80100000u, 0xC0884040u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArgbBuffer result = divideBlend(divideBlendPixel(c.base), divideBlendPixel(c.overlay));
    ASSERT_EQ(result.words.size(), 1u);
    EXPECT_EQ(result.words[0], c.expected);
  }
}

TEST(DivideBlendTest, PicturesOfDifferentSizesGiveNothing) {
  EXPECT_TRUE(divideBlend(ArgbBuffer(2, 1), ArgbBuffer(1, 2)).words.empty());
}

TEST(ColorFiltersTest, ContrastAndColourControlsOnKnownColours) {
  ArgbBuffer picture(3, 1);
  picture.words = {0xFFFF0000u, 0x80402010u, 0x00000000u};
  EXPECT_EQ(contrast(picture, 1).words, picture.words);
  // Factor 0: everything mid-grey (0.5 → 127.5 → 128), premultiplied by the pixel's alpha.
  EXPECT_EQ(contrast(picture, 0).words, (std::vector<std::uint32_t>{0xFF808080u, 0x80404040u, 0}));
  // Red's luminance 0.2125 → 54 (0x36); with contrast 1.14: (0.2125 − 0.5)·1.14 + 0.5 = 0.17225 → 44 (0x2C).
  EXPECT_EQ(colorControls(picture, 0, 1, 0).words[0], 0xFF363636u);
  EXPECT_EQ(colorControls(picture, 0, 1.14, 0).words[0], 0xFF2C2C2Cu);
  EXPECT_EQ(colorControls(picture, 0, 1, 1).words, picture.words);
  EXPECT_EQ(colorControls(picture, 0.5, 1, 1).words[0], 0xFFFF8080u);
  // Brightness is clamped before contrast: red 1 + 0.5 → 1 → (1 − 0.5)·0.5 + 0.5 = 0.75 → 191
  // (0xBF), not 1; green and blue 0.5 stay 0.5 → 128.
  EXPECT_EQ(colorControls(picture, 0.5, 0.5, 1).words[0], 0xFFBF8080u);
  // Half saturation on the half-transparent pixel, unpremultiplied r 0.5, g 0.25, b 0.125:
  // luminance 0.29411, so r 0.39706, g 0.27206, b 0.20956, times alpha 128: 50.8, 34.8, 26.8.
  EXPECT_EQ(colorControls(picture, 0, 1, 0.5).words[1], 0x8033231Bu);
}

}  // namespace
}  // namespace imagefilters
