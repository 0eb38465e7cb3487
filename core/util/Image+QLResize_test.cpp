/*
 * Checks the resize and compression helpers: fitting and covering sizes for a few photos, one of
 * them tagged sideways, the byte-budget loop on a noise picture, how quality and scale combine,
 * proportional scaling and drawing into bounds.
 */
#include "core/util/Image+QLResize.h"

#include <gtest/gtest.h>

#include <random>

#include "gfx/Image.h"

namespace {

const gfx::Color kResizeRed = gfx::Color::rgb(255, 0, 0);

struct ResizeCase {
  gfx::Size pixels;
  gfx::ImageOrientation orientation;
  gfx::Size within;
  gfx::Size fitting;   // resizedImageWithMaximumSize
  gfx::Size covering;  // resizedImageWithMinimumSize
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeTest, KeepsTheProportionOfTheUprightPicture) {
  const auto& c = GetParam();
  // The pixels are stored as given; only the orientation flag makes the third case sideways.
  std::shared_ptr<const gfx::Image> image =
      gfx::Image::filled(static_cast<int>(c.pixels.width), static_cast<int>(c.pixels.height), 1, kResizeRed)
          ->withOrientation(c.orientation);
  auto fitting = resizedImageWithMaximumSize(image, c.within);
  EXPECT_EQ(fitting->size(), c.fitting);
  EXPECT_EQ(fitting->scale(), 1);
  EXPECT_EQ(resizedImageWithMinimumSize(image, c.within)->size(), c.covering);
}

// For the sideways case the factors are 64 / 200 = 0.32 and 64 / 300 = 0.213: fitting gives 42.7,
// rounded to 43, by 64, and covering gives 64 by 96.
INSTANTIATE_TEST_SUITE_P(
    Photos, ResizeTest,
    ::testing::Values(
        // 640 / 3000 is the smaller ratio: 2000 × 0.2133 = 426.7, rounded to 427.
        ResizeCase{{3000, 2000}, gfx::ImageOrientation::Up, {640, 640}, {640, 427}, {960, 640}},
        // Small pictures grow.
        ResizeCase{{100, 100}, gfx::ImageOrientation::Up, {150, 150}, {150, 150}, {150, 150}},
        // A portrait photo stored sideways is measured upright: 200 × 300.
        ResizeCase{{300, 200}, gfx::ImageOrientation::Right, {64, 64}, {43, 64}, {64, 96}}));

// A picture of noise, which JPEG cannot squeeze much.
std::shared_ptr<const gfx::Image> noise(int side) {
  // A fixed seed gives the same picture, and so the same encodings, on every run.
  std::mt19937 random(7);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side);
  for (auto& p : pixels) p = 0xFF000000 | (random() & 0xFFFFFF);
  return gfx::Image::fromPixels(side, side, 1, pixels);
}

TEST(ImageQLResizeTest, ByteBudget) {
  auto image = noise(64);
  const std::string full = image->encodeJPEG(1.0);
  ASSERT_GT(full.size(), 4000u);
  // One byte over the full length passes the strict check, so the full-quality JPEG itself comes
  // back.
  EXPECT_EQ(compressedDataWithLimitSize(image, full.size() + 1), full);
  // A quarter budget starts the search at 0.45 of the size.
  auto smaller = compressedDataWithLimitSize(image, full.size() / 4);
  ASSERT_TRUE(smaller);
  EXPECT_LT(smaller->size(), full.size() / 4);
  EXPECT_EQ(smaller->substr(0, 2), "\xFF\xD8");
  // Not even the smallest JPEG has only 50 bytes.
  EXPECT_EQ(compressedDataWithLimitSize(image, 50), std::nullopt);
}

TEST(ImageQLResizeTest, QualityCountsOnlyWithAPositiveScale) {
  auto image = noise(32);
  // Scale 0 takes the early path: full quality, with the asked 0.1 ignored.
  EXPECT_EQ(compressedDataWithQuality(image, 0.1, 0), image->encodeJPEG(1.0));
  // Scale 1 redraws this scale-1 picture at its own size, so only the quality decides the bytes.
  EXPECT_EQ(compressedDataWithQuality(image, 0.1, 1), image->encodeJPEG(0.1));
  EXPECT_LT(compressedDataWithQuality(image, 1.0, 0.5).size(), image->encodeJPEG(1.0).size());
}

TEST(ImageQLResizeTest, ScaleByProportion) {
  std::shared_ptr<const gfx::Image> image = gfx::Image::filled(300, 200, 1, kResizeRed);
  // A proportion that is not positive returns the same pointer.
  EXPECT_EQ(scaleImage(image, 0), image);
  EXPECT_EQ(scaleImage(image, -1), image);
  EXPECT_EQ(scaleImage(image, 4)->size(), (gfx::Size{75, 50}));
  // 300 / 150 = 2 and 200 / 50 = 4; the larger wins.
  EXPECT_EQ(getScaleSizeWithMaxWidth(*image, 150, 50), 4);
  EXPECT_EQ(getScaleSizeWithMaxWidth(*image, 600, 400), 0.5);
  EXPECT_EQ(getScaleSizeWithMaxWidth(*image, 0, 50), 1);
  // That factor of 4 divides both sides, giving 75 × 50.
  EXPECT_EQ(getScaledImageWithMaxWidth(image, 150, 50)->size(), (gfx::Size{75, 50}));
}

TEST(ImageQLResizeTest, DrawInBounds) {
  std::shared_ptr<const gfx::Image> image = gfx::Image::filled(20, 20, 2, kResizeRed);
  // 20 pixels at scale 2 is 10 points a side; drawn into 30 × 15 it stretches to fill the bounds,
  // so even the far corner pixel is red.
  auto drawn = drawImageInBounds(image, {0, 0, 30, 15});
  EXPECT_EQ(drawn->size(), (gfx::Size{30, 15}));
  EXPECT_EQ(drawn->scale(), 1);
  EXPECT_EQ(drawn->pixelColor(29, 14), kResizeRed);
}

}  // namespace
