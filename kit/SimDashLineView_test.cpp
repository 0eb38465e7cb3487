/*
 * Checks the dashed line's recorded stroke in both orientations, and the line images' size, scale,
 * pixel coverage and dash.
 */
#include "kit/SimDashLineView.h"

#include <gtest/gtest.h>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/Image+QLLine.h"
#include "ui/Screen.h"

namespace {

TEST(SimDashLineViewTest, DrawsItsDashesAlongTheTopOrTheLeftEdge) {
  auto line = std::make_shared<SimDashLineView>(gfx::Rect{0, 0, 50, 20});
  EXPECT_EQ(line->backgroundColor(), gfx::Color::clear());
  gfx::Context horizontal({50, 20}, 2);
  line->draw(horizontal, {0, 0, 50, 20});
  // 228 / 255 gives the 0.894 components of the default colour.
  EXPECT_EQ(gfx::toString(horizontal.operations().at(0)),
            "stroke M0,0 L50,0 rgba(0.894, 0.894, 0.894, 1.000) width 2 dash 7 3");

  line->setIsVertical(true);
  line->setDashWidth(4);
  line->setDashGap(1);
  line->setLineWidth(1);
  gfx::Context vertical({50, 20}, 2);
  // The same 50 × 20 rect, so the vertical line ends at its height of 20 instead of its width.
  line->draw(vertical, {0, 0, 50, 20});
  EXPECT_EQ(gfx::toString(vertical.operations().at(0)),
            "stroke M0,0 L0,20 rgba(0.894, 0.894, 0.894, 1.000) dash 4 1");
}

// Line images: a stroke centred on the edge, so half of its thickness lies inside.
TEST(LineImageTest, DrawsHalfTheThicknessInsideAtTheScreenScale) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto image = lineImageWithWidth(10, 4, gfx::Color::red(), 0, 0);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (gfx::Size{10, 4}));
  EXPECT_EQ(image->scale(), 2);
  // At scale 2 the top 2 pt are pixel rows 0 to 3, so row 3 is the last red row and row 4 the
  // first clear one.
  EXPECT_EQ(image->pixelColor(5, 3), gfx::Color::red()) << "inside the top 2 pt";
  EXPECT_EQ(image->pixelColor(5, 4).a, 0) << "below them";

  auto dotted = lineImageWithWidth(2, 16, gfx::Color::red(), 1, 1);
  ASSERT_EQ(dotted->drawing().size(), 1u);
  EXPECT_EQ(gfx::toString(dotted->drawing()[0]),
            "stroke M0,0 L0,16 rgba(1.000, 0.000, 0.000, 1.000) width 2 dash 2");
}

}  // namespace
