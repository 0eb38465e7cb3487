/*
 * Exercises the picture utilities on small bitmaps built word by word, reading results straight
 * from the stored premultiplied ARGB words. Position pictures make each pixel name its own source
 * coordinates, so one word shows where crop sampled from; band and flat pictures show which region
 * landed where. The blur tests compare against a JPEG round trip made here, since the blur itself
 * starts with one.
 */
#include "media/Image+Utility.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"

namespace {

// Opaque colours in the header's premultiplied ARGB word layout, alpha in the top byte.
constexpr std::uint32_t kUtilityRed = 0xFFFF0000u;
constexpr std::uint32_t kUtilityGreen = 0xFF00FF00u;
constexpr std::uint32_t kUtilityBlue = 0xFF0000FFu;
constexpr std::uint32_t kUtilityWhite = 0xFFFFFFFFu;

// Row-major lookup with a stride of exactly pixelWidth words; x and y must lie inside the bitmap.
std::uint32_t utilityWordAt(const gfx::Image& image, int x, int y) {
  return image.argbPixels()[static_cast<std::size_t>(y) * image.pixelWidth() + x];
}

// Each pixel tells where it was: red = x / 256, green = x % 256, blue = y.
std::shared_ptr<gfx::Image> utilityPositionPicture(int w, int h) {
  // Blue has 8 bits, so y names the row only for heights up to 256; red carries x / 256, so widths
  // up to 65536 stay distinct. For example (109, 69) gives red 0, green 0x6D, blue 0x45.
  std::vector<std::uint32_t> words;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      words.push_back(0xFF000000u | static_cast<std::uint32_t>((x / 256) << 16 | (x % 256) << 8 | y));
    }
  }
  return gfx::Image::fromPixels(w, h, 1, std::move(words));
}

TEST(ImageUtilityTest, CropTakesThePartInsideTheRectangle) {
  auto picture = utilityPositionPicture(300, 200);
  auto part = crop(*picture, gfx::Rect(10, 20, 100, 50));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->pixelWidth(), 100);
  EXPECT_EQ(part->pixelHeight(), 50);
  EXPECT_EQ(part->scale(), 1);
  EXPECT_EQ(utilityWordAt(*part, 0, 0), 0xFF000A14u);    // (10, 20)
  EXPECT_EQ(utilityWordAt(*part, 99, 49), 0xFF006D45u);  // (109, 69)
  // Beyond the picture the part stays transparent.
  auto over = crop(*picture, gfx::Rect(290, 0, 20, 10));
  EXPECT_EQ(utilityWordAt(*over, 9, 0), 0xFF012B00u);  // (299, 0): red 1, green 43
  EXPECT_EQ(utilityWordAt(*over, 10, 0), 0u);
}

TEST(ImageUtilityTest, AspectFitAndFill) {
  // Four vertical bands of 100: red, green, blue, white.
  const std::uint32_t bands[] = {kUtilityRed, kUtilityGreen, kUtilityBlue, kUtilityWhite};
  std::vector<std::uint32_t> words;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) words.push_back(bands[x / 100]);
  }
  auto picture = gfx::Image::fromPixels(400, 200, 1, std::move(words));

  // 400 × 200 into 100 × 100: scale min(0.25, 0.5) = 0.25 gives 100 × 50.
  auto fit = aspectFit(*picture, {100, 100});
  ASSERT_TRUE(fit);
  EXPECT_EQ(fit->pixelWidth(), 100);
  EXPECT_EQ(fit->pixelHeight(), 50);

  // Scale 0.5, drawn 200 × 100 from x = −50: the green and blue bands show.
  auto fill = aspectFill(*picture, {100, 100});
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->pixelWidth(), 100);
  EXPECT_EQ(fill->pixelHeight(), 100);
  // Part x 10 maps back to source x (10 + 50) / 0.5 = 120, inside the second band; x 90 maps to
  // 280, inside the third.
  EXPECT_EQ(utilityWordAt(*fill, 10, 50), kUtilityGreen);
  EXPECT_EQ(utilityWordAt(*fill, 90, 50), kUtilityBlue);
  // Offset 20 moves the cut 20 further right: drawn from x = −70.
  auto shifted = aspectFill(*picture, {100, 100}, 20);
  // Drawn from x = −70, part x 10, 50 and 90 map to source 160, 240 and 320.
  EXPECT_EQ(utilityWordAt(*shifted, 10, 50), kUtilityGreen);
  EXPECT_EQ(utilityWordAt(*shifted, 50, 50), kUtilityBlue);
  EXPECT_EQ(utilityWordAt(*shifted, 90, 50), kUtilityWhite);
}

TEST(ImageUtilityTest, ResizeDrawsEachOrientationUpright) {
  // Two pixels, red left and blue right, so the order of the two result words shows the turn
  // applied.
  auto stored = gfx::Image::fromPixels(2, 1, 1, std::vector<std::uint32_t>{kUtilityRed, kUtilityBlue});
  using O = gfx::ImageOrientation;
  struct Case {
    O orientation;
    int width, height;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {O::Up, 2, 1, {kUtilityRed, kUtilityBlue}},
      {O::Down, 2, 1, {kUtilityBlue, kUtilityRed}},
      // Stored turned a quarter clockwise: shown turned back, the right end on top.
      {O::Left, 1, 2, {kUtilityBlue, kUtilityRed}},
      {O::Right, 1, 2, {kUtilityRed, kUtilityBlue}},
      // Mirrored orientations are turned but not flipped.
      {O::UpMirrored, 2, 1, {kUtilityRed, kUtilityBlue}},
      {O::DownMirrored, 2, 1, {kUtilityBlue, kUtilityRed}},
      {O::LeftMirrored, 1, 2, {kUtilityBlue, kUtilityRed}},
      {O::RightMirrored, 1, 2, {kUtilityRed, kUtilityBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    auto turned = stored->withOrientation(c.orientation);
    // The expected 1 × 2 results show that the quarter-turn orientations give a size with width
    // and height swapped, drawn at one pixel per point.
    auto drawn = resize(*turned, turned->size());
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->pixelWidth(), c.width);
    ASSERT_EQ(drawn->pixelHeight(), c.height);
    EXPECT_EQ(std::vector<std::uint32_t>(drawn->argbPixels(), drawn->argbPixels() + 2), c.expected);
    EXPECT_EQ(drawn->orientation(), O::Up);
  }
}

TEST(ImageUtilityTest, DecodeDrawsPointsIntoPixelsAtScaleOne) {
  // 100 pixels at scale 2 is 50 points, so the upright copy at scale 1 has 50 pixels a side.
  auto sharp = gfx::Image::filled(100, 100, 2, gfx::Color::rgb(255, 0, 0));
  auto decoded = decode(sharp);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixelWidth(), 50);
  EXPECT_EQ(decoded->pixelHeight(), 50);
  EXPECT_EQ(decoded->scale(), 1);
  EXPECT_EQ(utilityWordAt(*decoded, 25, 25), kUtilityRed);
  EXPECT_EQ(decode(nullptr), nullptr);
  auto copy = deepCopy(sharp);
  EXPECT_EQ(copy->pixelWidth(), 50);
  // Reading the encoded 100-pixel bitmap back gives a picture of scale 1, so it is 100 points wide
  // rather than 50.
  auto fromBytes = fastImageWithData(sharp->encodePNG());
  ASSERT_TRUE(fromBytes);
  EXPECT_EQ(fromBytes->pixelWidth(), 100);
}

TEST(ImageUtilityTest, MasksShowThePictureWhereTheyAreDark) {
  // The picture is opaque white, so each result word is white premultiplied by the mask's visible
  // fraction, all four bytes equal.
  auto white = gfx::Image::filled(2, 1, 1, gfx::Color::whiteColor());
  struct Case {
    const char* name;
    std::vector<std::uint32_t> mask;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"grey", {0xFF000000u, 0xFFFFFFFFu}, {kUtilityWhite, 0u}},
      {"mid grey", {0xFF808080u, 0xFF000000u}, {0x7F7F7F7Fu, kUtilityWhite}},
      // Red's luminance is 0.299, so 0.701 shows: 255 × 0.701 = 178.8 → 179 (0xB3).
      {"colour", {kUtilityRed, 0xFF0000FFu}, {0xB3B3B3B3u, 0xE2E2E2E2u}},
  };
  // Mid grey 0x80 leaves 1 − 128/255 visible, and 255 × that = 127 (0x7F); blue's luminance 0.114
  // leaves 255 × 0.886 = 225.9 → 226 (0xE2).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mask = gfx::Image::fromPixels(2, 1, 1, c.mask);
    auto masked = maskedImage(*white, *mask);
    ASSERT_TRUE(masked);
    EXPECT_EQ(std::vector<std::uint32_t>(masked->argbPixels(), masked->argbPixels() + 2), c.expected);
  }
}

TEST(ImageUtilityTest, GaussBlurKernels) {
  EXPECT_EQ(gaussBlurKernel(0, {400, 300}), (std::vector<std::int16_t>{255}));
  // 0.05 × 0.1 × 300 = 1.5 → 1 → 0: below two the single weight.
  EXPECT_EQ(gaussBlurKernel(0.05, {400, 300}), (std::vector<std::int16_t>{255}));
  // 0.1 × 300 = 30 → 31 weights, half 15, deviation 5: e^(−d²/50) × 255.
  const auto kernel = gaussBlurKernel(1, {400, 300});
  // Index i sits at distance i − 15 from the centre, so indices 10 and 20 share a weight, as do 0
  // and 30.
  ASSERT_EQ(kernel.size(), 31u);
  EXPECT_EQ(kernel[15], 255);
  EXPECT_EQ(kernel[10], 154);  // d = 5: e^−0.5 × 255 = 154.7
  EXPECT_EQ(kernel[20], 154);
  EXPECT_EQ(kernel[0], 2);     // d = 15: e^−4.5 × 255 = 2.8
  EXPECT_EQ(kernel[30], 2);
  // Levels beyond 1 are taken as 1; 0.35 × 0.1 × 300 = 10.5 → 10 → 11 weights.
  EXPECT_EQ(gaussBlurKernel(3, {400, 300}).size(), 31u);
  EXPECT_EQ(gaussBlurKernel(0.35, {400, 300}).size(), 11u);
}

TEST(ImageUtilityTest, GaussBlurAtZeroIsOneJpegRoundTripWithoutAlpha) {
  std::vector<std::uint32_t> words;
  // Every third word has alpha below full, so the comparison sees whether the blur drops alpha.
  for (int i = 0; i < 64; ++i) words.push_back(i % 3 == 0 ? 0x80400000u : 0xFF3080C0u);
  auto picture = gfx::Image::fromPixels(8, 8, 1, std::move(words));
  auto blurred = gaussBlur(*picture, 0);
  ASSERT_TRUE(blurred);
  auto roundTrip = gfx::Image::decode(picture->encodeJPEG(1.0));
  ASSERT_TRUE(roundTrip);
  std::vector<std::uint32_t> expected(roundTrip->argbPixels(), roundTrip->argbPixels() + 64);
  // The blur's words carry full alpha, so the reference is given it too before comparing.
  for (auto& word : expected) word |= 0xFF000000u;
  EXPECT_EQ(std::vector<std::uint32_t>(blurred->argbPixels(), blurred->argbPixels() + 64), expected);
  EXPECT_FALSE(blurred->hasAlpha());
}

TEST(ImageUtilityTest, GaussBlurKeepsAFlatPictureFlat) {
  auto flat = gfx::Image::filled(40, 30, 1, gfx::Color::rgb(200, 100, 50));
  auto blurred = gaussBlur(*flat, 1);
  ASSERT_TRUE(blurred);
  auto roundTrip = gfx::Image::decode(flat->encodeJPEG(1.0));
  // A flat field gives the same weighted sum everywhere, edges included because they are extended,
  // so the blur should leave the JPEG colours as they are; a corner and the centre are checked.
  EXPECT_EQ(utilityWordAt(*blurred, 0, 0), utilityWordAt(*roundTrip, 0, 0));
  EXPECT_EQ(utilityWordAt(*blurred, 20, 15), utilityWordAt(*roundTrip, 20, 15));
}

}  // namespace
