#include "ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ui {
namespace {

TEST(LabelTest, SizeThatFitsFollowsLinesAndWidth) {
  auto label = std::make_shared<Label>();
  label->setFont(gfx::Font::systemFont(14));
  label->setText("Hello");
  gfx::Size one = label->sizeThatFits({0, 0});
  EXPECT_EQ(one.height, std::ceil(14 * 1.193));  // one Latin line of the system font
  label->setText("你好");
  EXPECT_EQ(label->sizeThatFits({0, 0}).height, std::ceil(14 * 1.4));  // a CJK line
  label->setText("one two three four five six seven eight nine ten");
  label->setNumberOfLines(0);
  gfx::Size wrapped = label->sizeThatFits({80, 0});
  EXPECT_LE(wrapped.width, 80);
  EXPECT_GT(wrapped.height, 3 * one.height);
  label->setNumberOfLines(2);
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
  EXPECT_EQ(label->displayedFontSize(), 10);  // would need less than half to fit: stops at the minimum
  label->setFrame({0, 0, 150, 20});
  double size = label->displayedFontSize();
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

}  // namespace
}  // namespace ui
