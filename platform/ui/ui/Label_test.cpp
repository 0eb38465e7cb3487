/*
 * Checks Label's sizing, font shrinking and vertical centring through its public methods. A
 * recording subclass confirms that draw() goes through drawTextInRect with the bounds. The drawn
 * positions are then read back from the draw operations the gfx::Context records.
 */
#include "ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Context.h"
#include "gfx/DrawOperation.h"

namespace ui {
namespace {

TEST(LabelTest, SizeThatFitsFollowsLinesAndWidth) {
  auto label = std::make_shared<Label>();
  label->setFont(gfx::Font::systemFont(14));
  label->setText("Hello");
  gfx::Size one = label->sizeThatFits({0, 0});
  // 14 × 1.193 is 16.702, which rounds up to 17.
  EXPECT_EQ(one.height, std::ceil(14 * 1.193));  // one Latin line of the system font
  label->setText("你好");
  // 14 × 1.4 is 19.6, which rounds up to 20, taller than the Latin line.
  EXPECT_EQ(label->sizeThatFits({0, 0}).height, std::ceil(14 * 1.4));  // a CJK line
  label->setText("one two three four five six seven eight nine ten");
  label->setNumberOfLines(0);
  gfx::Size wrapped = label->sizeThatFits({80, 0});
  EXPECT_LE(wrapped.width, 80);
  // With any number of lines allowed, the ten words in 80 points take more than three single
  // lines.
  EXPECT_GT(wrapped.height, 3 * one.height);
  label->setNumberOfLines(2);
  // A limit of two lines cuts off the rest of the wrapped text, so the label comes out shorter.
  EXPECT_LT(label->sizeThatFits({80, 0}).height, wrapped.height);
  label->setText("");
  EXPECT_EQ(label->sizeThatFits({80, 0}), (gfx::Size{0, 0}));
}

TEST(LabelTest, AdjustsFontDownToTheMinimumScale) {
  auto label = std::make_shared<Label>(gfx::Rect{0, 0, 60, 20});
  label->setFont(gfx::Font::systemFont(20));
  label->setText("A long single line");
  EXPECT_EQ(label->displayedFontSize(), 20);
  label->setAdjustsFontSizeToFitWidth(true);
  label->setMinimumScaleFactor(0.5);
  // Fitting 60 points would need a size under 10, so the result stops at the 20 × 0.5 floor.
  EXPECT_EQ(label->displayedFontSize(), 10);  // would need less than half to fit: stops at the minimum
  label->setFrame({0, 0, 150, 20});
  double size = label->displayedFontSize();
  // At a width of 150 the text fits at a size between the floor and the full size, and the line
  // measured at that size does not exceed the bounds.
  EXPECT_GT(size, 10);
  EXPECT_LT(size, 20);
  EXPECT_LE(gfx::TextLayout::lineSize(label->displayedText()).width, 150);
}

TEST(LabelTest, TextIsCentredVertically) {
  auto label = std::make_shared<Label>(gfx::Rect{0, 0, 200, 100});
  label->setFont(gfx::Font::systemFont(14));
  label->setText("Hi");
  gfx::Rect r = label->textRectForBounds(label->bounds(), 1);
  EXPECT_DOUBLE_EQ(r.y(), (100 - r.height()) / 2);
}

// Records every rectangle passed to drawTextInRect, then draws as usual, so a test can see what
// draw() hands over.
class RectRecordingLabel : public Label {
 public:
  using Label::Label;
  void drawTextInRect(gfx::Context& context, const gfx::Rect& rect) override {
    rects.push_back(rect);
    Label::drawTextInRect(context, rect);
  }
  std::vector<gfx::Rect> rects;
};

TEST(LabelTest, DrawingGoesThroughDrawTextInRect) {
  auto label = std::make_shared<RectRecordingLabel>(gfx::Rect{5, 5, 200, 100});
  label->setFont(gfx::Font::systemFont(14));
  label->setText("你好");
  gfx::Context context({200, 100}, 1);
  label->draw(context, label->bounds());
  // draw() passes the bounds, whose origin is 0,0, not the frame at 5,5.
  EXPECT_EQ(label->rects, std::vector<gfx::Rect>{(gfx::Rect{0, 0, 200, 100})});
  label->drawTextInRect(context, {10, 20, 60, 30});
  // Each of the two draws left exactly one operation in the context.
  ASSERT_EQ(context.operations().size(), 2u);
  // A 19.6-high CJK line centred in each rectangle.
  EXPECT_NEAR(context.operations()[0].rect.y(), 40.2, 0.001);
  EXPECT_NEAR(context.operations()[1].rect.y(), 25.2, 0.001);
  EXPECT_NEAR(context.operations()[1].rect.x(), 10, 0.001);
}

}  // namespace
}  // namespace ui
