/*
 * Tests the image helpers: turning each of the eight orientation tags upright, the cap insets and
 * resizing mode each stretch helper sets, masking, colour images, view snapshots at the screen
 * scale, the two redraw scales, Base64 output and fitting within a maximum size. Several tests
 * install a main screen class first, because snapshots and compressWithMaxSize read the main
 * screen's scale.
 */
#include "core/util/Image+SimCategory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/util/Image+QLResize.h"
#include "gfx/Image.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace {

using Orientation = gfx::ImageOrientation;

const gfx::Color kSimCategoryRed = gfx::Color::rgb(255, 0, 0);
const gfx::Color kBlue = gfx::Color::rgb(0, 0, 255);

// 4 × 2 pixels, blue with a red top-left pixel.
std::shared_ptr<gfx::Image> probeImage() {
  std::vector<std::uint32_t> pixels(8, 0xFF0000FF);
  pixels[0] = 0xFFFF0000;
  return gfx::Image::fromPixels(4, 2, 1, pixels);
}

// The size is the upright point size, swapped for the four sideways tags; redX and redY locate the
// single red pixel after turning.
struct OrientationCase {
  Orientation orientation;
  gfx::Size size;
  int redX, redY;  // where the stored top-left pixel shows
};

class CorrectedOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(CorrectedOrientationTest, TurnsThePixelsUpright) {
  const auto& c = GetParam();
  std::shared_ptr<const gfx::Image> tagged = probeImage()->withOrientation(c.orientation);
  auto upright = correctedOrientationImage(tagged);
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->orientation(), Orientation::Up);
  EXPECT_EQ(upright->size(), c.size);
  // At scale 1 the pixel width equals the point width, showing the pixels themselves were turned
  // and not only the flag.
  EXPECT_EQ(upright->pixelWidth(), c.size.width);
  // Every pixel is checked, so a wrong mirror or shift shows up as a misplaced red pixel.
  for (int y = 0; y < upright->pixelHeight(); ++y)
    for (int x = 0; x < upright->pixelWidth(); ++x)
      EXPECT_EQ(upright->pixelColor(x, y), x == c.redX && y == c.redY ? kSimCategoryRed : kBlue) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    EightOrientations, CorrectedOrientationTest,
    ::testing::Values(OrientationCase{Orientation::Up, {4, 2}, 0, 0},
                      OrientationCase{Orientation::Down, {4, 2}, 3, 1},
                      OrientationCase{Orientation::Left, {2, 4}, 0, 3},
                      OrientationCase{Orientation::Right, {2, 4}, 1, 0},
                      OrientationCase{Orientation::UpMirrored, {4, 2}, 3, 0},
                      OrientationCase{Orientation::DownMirrored, {4, 2}, 0, 1},
                      OrientationCase{Orientation::LeftMirrored, {2, 4}, 0, 0},
                      OrientationCase{Orientation::RightMirrored, {2, 4}, 1, 3}));

TEST(ImageSimCategoryTest, UprightImageIsReturnedItself) {
  std::shared_ptr<const gfx::Image> image = probeImage();
  // Pointer equality: an Up image is not copied.
  EXPECT_EQ(correctedOrientationImage(image), image);
}

using Stretch = std::shared_ptr<gfx::Image> (*)(const gfx::Image&);

struct CapCase {
  const char* name;
  Stretch stretch;
  gfx::EdgeInsets insets;
  gfx::ImageResizingMode mode;
};

class CapInsetsTest : public ::testing::TestWithParam<CapCase> {};

// A 20 × 30 point picture.
TEST_P(CapInsetsTest, StretchesAroundTheRightPlace) {
  const auto& c = GetParam();
  // 40 × 60 pixels at scale 2 is the 20 × 30 point picture the insets below are worked from.
  auto image = gfx::Image::filled(40, 60, 2, kSimCategoryRed);
  auto stretched = c.stretch(*image);
  EXPECT_EQ(stretched->capInsets(), c.insets) << c.name;
  EXPECT_EQ(stretched->resizingMode(), c.mode) << c.name;
  EXPECT_EQ(stretched->size(), (gfx::Size{20, 30}));
}

// Centre (10, 15) gives {14, 9, 15, 10}; hStretched and vStretched caps are (20 − 1) / 2 = 9.5 and
// (30 − 1) / 2 = 14.5; the resizable ones floor the half and give the far cap the rest minus one.
// Helpers that call resizable without a mode come out as Tile.
INSTANTIATE_TEST_SUITE_P(
    Stretches, CapInsetsTest,
    ::testing::Values(
        CapCase{"centre (10, 15)", stretchableImageWithCenter, {14, 9, 15, 10}, gfx::ImageResizingMode::Stretch},
        CapCase{"point (5, 8)", [](const gfx::Image& i) { return stretchableImageWithPoint(i, {5, 8}); },
                {7, 4, 22, 15}, gfx::ImageResizingMode::Stretch},
        CapCase{"horizontal", hStretchedImage, {0, 9.5, 0, 9.5}, gfx::ImageResizingMode::Tile},
        CapCase{"vertical", vStretchedImage, {14.5, 0, 14.5, 0}, gfx::ImageResizingMode::Tile},
        CapCase{"resizable", resizableImage, {15, 10, 14, 9}, gfx::ImageResizingMode::Tile},
        CapCase{"vertically", verticallyResizableImage, {15, 0, 14, 0}, gfx::ImageResizingMode::Tile},
        CapCase{"horizontally", horizontallyResizableImage, {0, 10, 0, 9}, gfx::ImageResizingMode::Tile}));

TEST(ImageSimCategoryTest, OddSquareStretchesOnlyAroundItsMiddle) {
  auto image = gfx::Image::filled(21, 21, 1, kSimCategoryRed);
  // A 21-point side halves to 10.5, so the caps are 9.5 before the point and 10.5 after.
  EXPECT_EQ(stretchableImageWithCenter(*image)->capInsets(), (gfx::EdgeInsets{9.5, 9.5, 10.5, 10.5}));
}

TEST(ImageSimCategoryTest, MaskShowsWhereItIsDark) {
  // Black, mid grey, white and transparent mask pixels over an opaque red picture twice as wide.
  std::vector<std::uint32_t> mask = {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0x00000000};
  // The 4 × 1 mask matches the picture's point size, which is 8 × 2 pixels at scale 2.
  auto maskImage = gfx::Image::fromPixels(4, 1, 1, mask);
  auto image = gfx::Image::filled(8, 2, 2, kSimCategoryRed);
  auto masked = maskImageWithMask(*image, *maskImage);
  ASSERT_TRUE(masked);
  EXPECT_EQ(masked->size(), (gfx::Size{4, 1}));
  // Alpha per pixel column, in pairs because each mask pixel covers two columns: black shows
  // fully, the grey about half, white and transparent not at all.
  const double expected[] = {1, 1, 127 / 255.0, 127 / 255.0, 0, 0, 0, 0};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 8; ++x) {
      const gfx::Color pixel = masked->pixelColor(x, y);
      EXPECT_NEAR(pixel.a, expected[x], 0.002) << x << "," << y;
      // Wherever anything shows, the colour stays red.
      if (pixel.a > 0) EXPECT_NEAR(pixel.r, 1, 0.01);
    }
  }
}

TEST(ImageSimCategoryTest, ColourImageIsOnePointAndSaysItsColour) {
  auto image = imageWithColor(gfx::Color::rgb(39, 184, 244));
  EXPECT_EQ(image->size(), (gfx::Size{1, 1}));
  EXPECT_EQ(image->scale(), 1);
  EXPECT_EQ(image->pixelColor(0, 0), gfx::Color::rgb(39, 184, 244));
  // 39 / 255 ≈ 0.153, 184 / 255 ≈ 0.722 and 244 / 255 ≈ 0.957, written to three decimals.
  EXPECT_EQ(image->descriptor(), (fnd::Json{{"kind", "color"}, {"color", "rgba(0.153, 0.722, 0.957, 1.000)"}}));
}

TEST(ImageSimCategoryTest, SnapshotOfAViewAtTheScreenScale) {
  // At scale 3 the 30 × 20 point view renders as 90 × 60 pixels.
  ui::Screen::setMain(ui::ScreenClass::iPhone6Plus);
  auto view = std::make_shared<ui::View>(gfx::Rect{50, 50, 30, 20});
  view->setBackgroundColor(kBlue);
  auto inner = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 20});
  inner->setBackgroundColor(kSimCategoryRed);
  view->addSubview(inner);
  auto snapshot = imageFromView(*view);
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->size(), (gfx::Size{30, 20}));
  EXPECT_EQ(snapshot->scale(), 3);
  // The red subview covers the first 10 points, pixels 0 to 29; pixel 15 is inside it and pixel 45
  // is in the blue rest.
  EXPECT_EQ(snapshot->pixelColor(15, 30), kSimCategoryRed);
  EXPECT_EQ(snapshot->pixelColor(45, 30), kBlue);
  // Another size redraws at scale 1: the subview spans 5 of 15 points, so x 2 is red and x 12 is
  // blue.
  auto half = imageFromView(*view, {15, 10});
  EXPECT_EQ(half->size(), (gfx::Size{15, 10}));
  EXPECT_EQ(half->scale(), 1);
  EXPECT_EQ(half->pixelColor(2, 5), kSimCategoryRed);
  EXPECT_EQ(half->pixelColor(12, 5), kBlue);
  // The view's own size skips the redraw and keeps scale 3.
  EXPECT_EQ(imageFromView(*view, {30, 20})->scale(), 3);
}

TEST(ImageSimCategoryTest, ScalingKeepsOrDropsTheImageScale) {
  std::shared_ptr<const gfx::Image> image = gfx::Image::filled(40, 20, 2, kSimCategoryRed);
  // 40 × 20 pixels at scale 2 is 20 × 10 points; both calls squash it into 10 × 6, one keeping
  // scale 2, the other at scale 1.
  auto own = scaledToSize(image, {10, 6});
  EXPECT_EQ(own->size(), (gfx::Size{10, 6}));
  EXPECT_EQ(own->scale(), 2);
  auto one = imageWithImage(image, {10, 6});
  EXPECT_EQ(one->size(), (gfx::Size{10, 6}));
  EXPECT_EQ(one->scale(), 1);
}

TEST(ImageSimCategoryTest, Base64IsAJpegOnOneLine) {
  auto text = base64String(*gfx::Image::filled(8, 8, 1, kSimCategoryRed));
  EXPECT_EQ(text.substr(0, 4), "/9j/");
  // The encoded text has no line breaks anywhere.
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

struct MaxSizeCase {
  gfx::Size max;
  gfx::Size expected;
};

class CompressWithMaxSizeTest : public ::testing::TestWithParam<MaxSizeCase> {};

TEST_P(CompressWithMaxSizeTest, FitsInProportion) {
  // Fixes the main screen, whose scale the result is drawn at.
  ui::Screen::setMain(ui::ScreenClass::iPhone5);
  std::shared_ptr<const gfx::Image> image = gfx::Image::filled(300, 200, 1, kSimCategoryRed);
  auto fitted = compressWithMaxSize(image, GetParam().max);
  EXPECT_EQ(fitted->size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CompressWithMaxSizeTest,
                         ::testing::Values(MaxSizeCase{{150, 150}, {150, 100}},  // wider: width at most
                                           MaxSizeCase{{600, 100}, {150, 100}},  // narrower: height at most
                                           MaxSizeCase{{150, 100}, {150, 100}},  // same shape
                                           MaxSizeCase{{300, 200}, {300, 200}}));

TEST(ImageSimCategoryTest, ImageWithinTheMaximumIsItself) {
  std::shared_ptr<const gfx::Image> image = gfx::Image::filled(300, 200, 1, kSimCategoryRed);
  // Already within the maximum: the same pointer comes back rather than a redraw.
  EXPECT_EQ(compressWithMaxSize(image, {400, 400}), image);
}

}  // namespace
