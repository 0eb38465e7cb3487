#include "imagefilters/PerspectiveWarp.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Image.h"

namespace imagefilters {
namespace {

constexpr std::uint32_t kWarpRed = 0xFFFF0000u;
constexpr std::uint32_t kWarpGreen = 0xFF00FF00u;
constexpr std::uint32_t kWarpBlue = 0xFF0000FFu;
constexpr std::uint32_t kWarpYellow = 0xFFFFFF00u;
constexpr std::uint32_t kWarpSheet = 0xFFE0E0E0u;

TEST(PerspectiveWarpTest, ATurnedSheetComesOutUpright) {
  // A 200 × 100 sheet, its quarters red, green, blue and yellow clockwise from the top-left,
  // turned by 30° around (200, 200) on a black table.
  gfx::Context context({400, 400}, 1, true);
  context.setFillColor(gfx::Color::black());
  context.fillRect(gfx::Rect(0, 0, 400, 400));
  context.translate(200, 200);
  context.rotate(std::numbers::pi / 6);
  const std::pair<gfx::Rect, gfx::Color> quarters[] = {
      {gfx::Rect(-100, -50, 100, 50), gfx::Color::rgb(255, 0, 0)},
      {gfx::Rect(0, -50, 100, 50), gfx::Color::rgb(0, 255, 0)},
      {gfx::Rect(0, 0, 100, 50), gfx::Color::rgb(0, 0, 255)},
      {gfx::Rect(-100, 0, 100, 50), gfx::Color::rgb(255, 255, 0)},
  };
  for (const auto& [rect, colour] : quarters) {
    context.setFillColor(colour);
    context.fillRect(rect);
  }
  const ArgbBuffer photo = ArgbBuffer::fromImage(*std::move(context).takeImage());
  // The corners (±100, ±50) turned: x·cos − y·sin, x·sin + y·cos with cos 30° = 0.866025 and
  // sin 30° = 0.5, around (200, 200).
  const ArgbBuffer sheet = correctPerspective(
      photo, {{138.3975, 106.6987}, {311.6025, 206.6987}, {88.3975, 193.3013}, {261.6025, 293.3013}});
  ASSERT_EQ(sheet.width, 200);
  ASSERT_EQ(sheet.height, 100);
  // Two pixels in from each corner, and on each side of the quarters' borders.
  EXPECT_EQ(sheet.at(2, 2), kWarpRed);
  EXPECT_EQ(sheet.at(97, 47), kWarpRed);
  EXPECT_EQ(sheet.at(102, 2), kWarpGreen);
  EXPECT_EQ(sheet.at(197, 2), kWarpGreen);
  EXPECT_EQ(sheet.at(197, 97), kWarpBlue);
  EXPECT_EQ(sheet.at(102, 52), kWarpBlue);
  EXPECT_EQ(sheet.at(2, 97), kWarpYellow);
  EXPECT_EQ(sheet.at(97, 52), kWarpYellow);
}

TEST(PerspectiveWarpTest, AQuarterTurnedQuadrilateralTakesWholePixels) {
  // Pixels numbered 1 … 16 row by row; the quadrilateral's top-left is the picture's
  // top-right, so the picture comes out turned a quarter to the left: result pixel (x, y) has
  // its centre on the centre of picture pixel (3 − y, x).
  ArgbBuffer picture(4, 4);
  for (std::uint32_t i = 0; i < 16; ++i) picture.words[i] = 0xFF000000u | (i + 1);
  const ArgbBuffer turned = correctPerspective(picture, {{4, 0}, {4, 4}, {0, 0}, {0, 4}});
  ASSERT_EQ(turned.width, 4);
  ASSERT_EQ(turned.height, 4);
  std::vector<std::uint32_t> blues;
  for (std::uint32_t word : turned.words) blues.push_back(word & 0xFF);
  EXPECT_EQ(blues, (std::vector<std::uint32_t>{4, 8, 12, 16, 3, 7, 11, 15, 2, 6, 10, 14, 1, 5, 9, 13}));
}

TEST(PerspectiveWarpTest, ASheetSeenInPerspectiveKeepsItsProjectiveCentre) {
  // A sheet seen from above its bottom edge: top 200 wide, bottom 300. Its diagonals,
  // (100, 50)–(350, 250) and (300, 50)–(50, 250), cross at x = 200, where the first has gone
  // 0.4 of its way: y = 50 + 0.4·200 = 130. A mark there is the straightened sheet's centre;
  // the plain average of the corners, (200, 150), is not.
  gfx::Context context({400, 300}, 1, true);
  context.setFillColor(gfx::Color::black());
  context.fillRect(gfx::Rect(0, 0, 400, 300));
  gfx::Path outline;
  outline.moveTo({100, 50});
  outline.lineTo({300, 50});
  outline.lineTo({350, 250});
  outline.lineTo({50, 250});
  outline.close();
  context.setFillColor(gfx::Color::rgb(224, 224, 224));
  context.fillPath(outline);
  context.setFillColor(gfx::Color::rgb(255, 0, 0));
  context.fillEllipse(gfx::Rect(195, 125, 10, 10));
  const ArgbBuffer photo = ArgbBuffer::fromImage(*std::move(context).takeImage());
  const ArgbBuffer sheet = correctPerspective(photo, {{100, 50}, {300, 50}, {50, 250}, {350, 250}});
  // As wide as the bottom (300), as high as the slanted sides (√(50² + 200²) = 206.2).
  ASSERT_EQ(sheet.width, 300);
  ASSERT_EQ(sheet.height, 206);
  EXPECT_EQ(sheet.at(150, 103), kWarpRed);
  EXPECT_EQ(sheet.at(149, 102), kWarpRed);
  EXPECT_EQ(sheet.at(2, 2), kWarpSheet);
  EXPECT_EQ(sheet.at(297, 203), kWarpSheet);
  EXPECT_EQ(sheet.at(150, 123), kWarpSheet);
}

}  // namespace
}  // namespace imagefilters
