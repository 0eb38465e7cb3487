/*
 * Checks that a line's colour is the process-wide default as it stood when the line was made, that
 * the width and height factories stretch along one axis, and that drawing fills the given rect in
 * the line colour.
 */
#include "kit/SimLineView.h"

#include <gtest/gtest.h>

#include "gfx/Context.h"

namespace {

// The default colour is the process's: no default may have been set before this test.
TEST(SimLineViewFreshProcessTest, MadeBeforeAnyDefaultIsLightGrey) {
  auto line = std::make_shared<SimLineView>();
  EXPECT_EQ(line->lineColor(), gfx::Color::rgb(230, 230, 230));
  // With no size given, the frame is a 0.5-point square and the line width is 0.5.
  EXPECT_EQ(line->frame(), (gfx::Rect{0, 0, 0.5, 0.5}));
  EXPECT_EQ(line->lineWidth(), 0.5);
  EXPECT_EQ(line->backgroundColor(), gfx::Color::clear());
}

TEST(SimLineViewTest, DefaultColourReachesOnlyLinesMadeAfterIt) {
  SimLineViewSetDefaultLineColor(gfx::Color::rgb(218, 218, 218));
  auto first = std::make_shared<SimLineView>();
  EXPECT_EQ(first->lineColor(), gfx::Color::rgb(218, 218, 218));

  SimLineViewSetDefaultLineColor(gfx::Color::red());
  // The default is read only when a line is constructed.
  EXPECT_EQ(first->lineColor(), gfx::Color::rgb(218, 218, 218)) << "not recoloured";
  EXPECT_EQ(std::make_shared<SimLineView>()->lineColor(), gfx::Color::red());
}

TEST(SimLineViewTest, WidthAndHeightFormsStretchAlongTheLine) {
  auto horizontal = SimLineView::initWithWidth(320);
  // A line made from a width is 0.5 high and grows with its superview's width.
  EXPECT_EQ(horizontal->frame(), (gfx::Rect{0, 0, 320, 0.5}));
  EXPECT_EQ(horizontal->autoresizingMask(), ui::AutoresizingFlexibleWidth);
  auto vertical = SimLineView::initWithHeight(44);
  EXPECT_EQ(vertical->frame(), (gfx::Rect{0, 0, 0.5, 44}));
  EXPECT_EQ(vertical->autoresizingMask(), ui::AutoresizingFlexibleHeight);
}

TEST(SimLineViewTest, DrawingFillsTheRectInTheLineColour) {
  auto line = SimLineView::initWithWidth(320);
  line->setLineColor(gfx::Color::blue());
  line->setLineWidth(3);  // not read by the drawing
  gfx::Context context({320, 0.5}, 2);
  line->draw(context, {0, 0, 320, 0.5});
  // One fill and nothing more: the four corners of the 320 × 0.5 rect, in blue.
  ASSERT_EQ(context.operations().size(), 1u);
  EXPECT_EQ(gfx::toString(context.operations()[0]),
            "fill M0,0 L320,0 L320,0.5 L0,0.5 Z rgba(0.000, 0.000, 1.000, 1.000)");
}

}  // namespace
