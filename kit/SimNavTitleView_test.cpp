#include "kit/SimNavTitleView.h"

#include <gtest/gtest.h>

#include "ui/Label.h"

namespace {

// Chinese text measures one em per character and 1.4 em per line: the bold 15-pt title of
// ten characters is 150 × 21, the bold 10-pt detail of two 20 × 14, which the label rounds
// up to 15 (1.4 × 10 is a hair above 14 in floating point).
TEST(SimNavTitleViewTest, TitleOverDetailCentredAndCutInTheMiddleWhenNarrowed) {
  auto view = SimNavTitleView::initWithTitle("一二三四五六七八九十", "二十");
  EXPECT_EQ(view->frame(), (gfx::Rect{0, 0, 150, 37}));
  EXPECT_EQ(view->titleLb()->frame(), (gfx::Rect{0, 0, 150, 21}));
  EXPECT_EQ(view->detailLb()->frame(), (gfx::Rect{65, 22, 20, 15}));
  EXPECT_EQ(view->titleLb()->textColor(), gfx::Color::whiteColor());
  EXPECT_EQ(view->detailLb()->textColor(), gfx::Color::rgb(200, 235, 221));
  EXPECT_EQ(view->titleLb()->lineBreakMode(), gfx::LineBreakMode::TruncateMiddle);

  view->setFrame({10, 0, 100, 37});
  view->layoutIfNeeded();
  EXPECT_EQ(view->titleLb()->frame(), (gfx::Rect{0, 0, 100, 21})) << "cut to the width, centred";
  EXPECT_EQ(view->detailLb()->frame(), (gfx::Rect{65, 22, 20, 15})) << "fits: left where it was";
}

}  // namespace
