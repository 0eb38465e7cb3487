#include "imagefilters/RectangleDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Path.h"

namespace imagefilters {
namespace {

// A sheet as drawn: its corners top-left, top-right, bottom-right, bottom-left.
using DetectorSheet = std::vector<gfx::Point>;

enum class DetectorTable { Dark, PhotoLike };

// A 960 × 720 photo of light sheets on a table. The dark table is nearly flat; the photo-like
// one has a lit corner, dark and mid-grey things lying about and grain, and its sheets carry
// lines of text.
ArgbBuffer detectorPhoto(DetectorTable table, const std::vector<DetectorSheet>& sheets) {
  gfx::Context context({960, 720}, 1, true);
  context.setFillColor(gfx::Color::rgb(48, 44, 40));
  context.fillRect(gfx::Rect(0, 0, 960, 720));
  const bool photoLike = table == DetectorTable::PhotoLike;
  if (photoLike) {
    context.setFillColor(gfx::Color::rgb(110, 96, 80, 0.6));
    context.fillEllipse(gfx::Rect(-300, -300, 900, 800));
    context.setFillColor(gfx::Color::rgb(20, 20, 24));
    context.fillEllipse(gfx::Rect(760, 40, 150, 110));
    context.setFillColor(gfx::Color::rgb(120, 120, 110));
    context.fillEllipse(gfx::Rect(40, 560, 120, 90));
  }
  for (const DetectorSheet& sheet : sheets) {
    gfx::Path outline;
    outline.moveTo(sheet[0]);
    for (int i = 1; i < 4; ++i) outline.lineTo(sheet[i]);
    outline.close();
    context.setFillColor(gfx::Color::rgb(236, 232, 222));
    context.fillPath(outline);
    if (!photoLike) continue;
    // Lines of text: thin dark bands from a tenth to nine tenths across the sheet.
    auto along = [&](double u, double v) {
      const double x = (1 - v) * ((1 - u) * sheet[0].x + u * sheet[1].x) + v * ((1 - u) * sheet[3].x + u * sheet[2].x);
      const double y = (1 - v) * ((1 - u) * sheet[0].y + u * sheet[1].y) + v * ((1 - u) * sheet[3].y + u * sheet[2].y);
      return gfx::Point{x, y};
    };
    context.setFillColor(gfx::Color::rgb(60, 60, 70));
    for (double v = 0.15; v < 0.85; v += 0.08) {
      gfx::Path line;
      line.moveTo(along(0.1, v));
      line.lineTo(along(0.9, v));
      line.lineTo(along(0.9, v + 0.02));
      line.lineTo(along(0.1, v + 0.02));
      line.close();
      context.fillPath(line);
    }
  }
  ArgbBuffer photo = ArgbBuffer::fromImage(*std::move(context).takeImage());
  const int grain = photoLike ? 24 : 4;
  std::uint32_t state = 2463534242u;
  for (std::uint32_t& word : photo.words) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const int shift = static_cast<int>(state % (2 * grain + 1)) - grain;
    std::uint32_t noisy = 0xFF000000u;
    for (int lane = 0; lane < 24; lane += 8) {
      const int value = std::clamp(static_cast<int>((word >> lane) & 0xFF) + shift, 0, 255);
      noisy |= static_cast<std::uint32_t>(value) << lane;
    }
    word = noisy;
  }
  return photo;
}

void expectCorners(const Quadrilateral& found, const DetectorSheet& drawn, double tolerance) {
  const gfx::Point corners[4] = {found.topLeft, found.topRight, found.bottomRight, found.bottomLeft};
  const char* names[4] = {"top-left", "top-right", "bottom-right", "bottom-left"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_NEAR(corners[i].x, drawn[i].x, tolerance);
    EXPECT_NEAR(corners[i].y, drawn[i].y, tolerance);
  }
}

// A 400 × 300 sheet centred at (480, 360), turned clockwise on screen: the corners are the
// centre plus (±200, ±150) turned, x·cos − y·sin and x·sin + y·cos, with cos 15° = 0.965926,
// sin 15° = 0.258819, cos 40° = 0.766044, sin 40° = 0.642788.
const DetectorSheet kUpright = {{280, 210}, {680, 210}, {680, 510}, {280, 510}};
const DetectorSheet kTurned15 = {{325.64, 163.35}, {712.01, 266.87}, {634.36, 556.65}, {247.99, 453.13}};
const DetectorSheet kTurned40 = {{423.21, 116.54}, {729.63, 373.65}, {536.79, 603.46}, {230.37, 346.35}};

TEST(RectangleDetectorTest, FindsTheSheetsCornersWhereTheyWereDrawn) {
  struct Case {
    const char* name;
    DetectorTable table;
    DetectorSheet drawn;
    DetectorSheet expected;
    double tolerance;
  } cases[] = {
      {"upright", DetectorTable::Dark, kUpright, kUpright, 1.5},
      {"turned 15°", DetectorTable::Dark, kTurned15, kTurned15, 1.5},
      {"turned 40°", DetectorTable::Dark, kTurned40, kTurned40, 1.5},
      // The bottom of the sheet lies beyond the picture: its part inside ends at the frame,
      // where no corner can be measured again.
      {"partly out of frame", DetectorTable::Dark, {{300, 400}, {700, 400}, {700, 900}, {300, 900}},
       {{300, 400}, {700, 400}, {700, 720}, {300, 720}}, 4},
      {"on a photo-like table", DetectorTable::PhotoLike, kTurned15, kTurned15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Quadrilateral> found = RectangleDetector().detect(detectorPhoto(c.table, {c.drawn}));
    ASSERT_EQ(found.size(), 1u);
    expectCorners(found[0], c.expected, c.tolerance);
  }
}

TEST(RectangleDetectorTest, TheLargerOfTwoSheetsComesFirst) {
  const DetectorSheet smaller = {{60, 60}, {420, 60}, {420, 300}, {60, 300}};
  const DetectorSheet larger = {{480, 280}, {900, 280}, {900, 660}, {480, 660}};
  for (DetectorTable table : {DetectorTable::Dark, DetectorTable::PhotoLike}) {
    SCOPED_TRACE(table == DetectorTable::Dark ? "dark" : "photo-like");
    const std::vector<Quadrilateral> found = RectangleDetector().detect(detectorPhoto(table, {smaller, larger}));
    ASSERT_EQ(found.size(), 2u);
    expectCorners(found[0], larger, 2);
    expectCorners(found[1], smaller, 2);
  }
}

TEST(RectangleDetectorTest, FindsNothingWithoutASheet) {
  EXPECT_TRUE(RectangleDetector().detect(detectorPhoto(DetectorTable::Dark, {})).empty());
  EXPECT_TRUE(RectangleDetector().detect(detectorPhoto(DetectorTable::PhotoLike, {})).empty());
  // A sheet smaller than a tenth of the picture (200 × 150 of 960 × 720) is not a document.
  EXPECT_TRUE(RectangleDetector()
                  .detect(detectorPhoto(DetectorTable::Dark, {{{380, 285}, {580, 285}, {580, 435}, {380, 435}}}))
                  .empty());
  EXPECT_TRUE(RectangleDetector().detect(ArgbBuffer(4, 4)).empty());
}

}  // namespace
}  // namespace imagefilters
