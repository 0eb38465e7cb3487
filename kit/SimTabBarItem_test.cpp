/*
 * Tests the selection colours of SimTabBarItem, the drawing of SimItemBadge, and the sizing and
 * red-dot form of SimBadgeView. gfx::Context keeps a list of the operations issued, so the drawing
 * tests compare kinds, colours, geometry and gradient stops in order.
 */
#include "kit/SimTabBarItem.h"

#include <gtest/gtest.h>

#include "kit/SimBadgeView.h"
#include "kit/SimItemBadge.h"
#include "gfx/Context.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {

TEST(SimTabBarItemTest, ColoursFollowTheSelectedState) {
  auto item = std::make_shared<SimTabBarItem>(gfx::Rect{0, 0, 80, 49});
  item->setSelectedBorderColor(gfx::Color::red());
  item->setSelectedBgColor(gfx::Color::blue());
  item->setSelectedBelowStrokeColor(gfx::Color::green());
  // Only the selected colours are set, so deselecting shows what unset colours fall back to.
  item->setSelected(true);
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(item->layer()->borderWidth(), 1);
  EXPECT_EQ(item->layer()->borderColor(), gfx::Color::red());
  EXPECT_EQ(item->backgroundColor(), gfx::Color::blue());
  EXPECT_EQ(item->belowStrokeView()->frame(), (gfx::Rect{0, 48, 80, 1}));
  EXPECT_EQ(item->belowStrokeView()->backgroundColor(), gfx::Color::green());

  item->setSelected(false);
  EXPECT_EQ(item->layer()->borderWidth(), 0) << "no unselected border colour";
  EXPECT_EQ(item->backgroundColor(), gfx::Color::clear());
  EXPECT_EQ(item->belowStrokeView()->backgroundColor(), gfx::Color::green()) << "no colour: left as it was";
}

// Expected order: fill the pill in red, stroke the same path in white at width 2, write the value
// in white at (6, 3), clip, then draw a top-down white gradient over one and a half times the
// height.
TEST(SimItemBadgeTest, DrawsARedPillWithAWhiteRimTheValueAndAGloss) {
  auto badge = std::make_shared<SimItemBadge>();
  badge->setBadgeValue("3");
  const gfx::Rect b = badge->bounds();
  gfx::Context context(b.size, 2);
  badge->draw(context, b);
  const auto& ops = context.operations();
  ASSERT_EQ(ops.size(), 5u);
  EXPECT_EQ(ops[0].kind, gfx::DrawOperation::Kind::Fill);
  EXPECT_EQ(ops[0].color, gfx::Color::red());
  EXPECT_EQ(ops[1].kind, gfx::DrawOperation::Kind::Stroke);
  EXPECT_EQ(ops[1].color, gfx::Color::whiteColor());
  EXPECT_EQ(ops[1].stroke.width, 2);
  EXPECT_EQ(ops[1].path, ops[0].path);
  EXPECT_EQ(ops[2].kind, gfx::DrawOperation::Kind::Text);
  EXPECT_EQ(ops[2].text, "3");
  EXPECT_EQ(ops[2].color, gfx::Color::whiteColor());
  EXPECT_EQ(ops[2].rect.origin, (gfx::Point{6, 3}));
  EXPECT_EQ(ops[3].kind, gfx::DrawOperation::Kind::Clip);
  ASSERT_EQ(ops[4].kind, gfx::DrawOperation::Kind::LinearGradient);
  EXPECT_EQ(ops[4].startPoint, (gfx::Point{0, 0}));
  EXPECT_EQ(ops[4].endPoint, (gfx::Point{0, 1.5 * b.height()}));
  EXPECT_EQ(ops[4].gradientOptions, 0u);
  // Alpha falls from 1.0 to 0.05 down the gloss.
  const std::vector<std::pair<double, double>> stops = {{0, 1.0},    {0.1, 0.55}, {0.25, 0.2},
                                                        {0.4, 0.2},  {0.45, 0.15}, {0.5, 0.1},
                                                        {0.65, 0.1}, {0.75, 0.05}, {1.0, 0.05}};
  ASSERT_EQ(ops[4].gradient.stops.size(), stops.size());
  for (std::size_t i = 0; i < stops.size(); ++i) {
    EXPECT_EQ(ops[4].gradient.stops[i].location, stops[i].first);
    EXPECT_EQ(ops[4].gradient.stops[i].color, gfx::Color::whiteColor().withAlpha(stops[i].second));
  }
}

TEST(SimItemBadgeTest, EmptyValueDrawsNothing) {
  // With no value, draw issues no operations at all.
  auto badge = std::make_shared<SimItemBadge>(gfx::Rect{0, 0, 20, 20});
  gfx::Context context({20, 20}, 2);
  badge->draw(context, badge->bounds());
  EXPECT_TRUE(context.operations().empty());
}

struct BadgeWidthCase {
  const char* name;
  std::ptrdiff_t index;
  const char* title;
  double width;
};

class SimBadgeViewTest : public ::testing::TestWithParam<BadgeWidthCase> {};

// Bold 10-pt digits advance 5.9 pt each: "5" needs 5.9 + 7 < 14, "123" 17.7 + 7.
TEST_P(SimBadgeViewTest, WidthFollowsTheCountAndGrowsToTheRight) {
  const BadgeWidthCase& c = GetParam();
  auto badge = SimBadgeView::make({30, 2, 14, 14});
  // Setting 9 first makes each case an update of an existing count rather than a fresh badge.
  badge->setIndex(9);
  badge->setIndex(c.index);
  EXPECT_EQ(badge->titleForState(ui::ControlStateNormal).value_or(""), c.title);
  EXPECT_NEAR(badge->frame().width(), c.width, 0.01);
  EXPECT_EQ(badge->frame().x(), 30);
}

// Zero hides the count, giving an empty title and width 0. Five fits the 14-point minimum; 123
// needs 3 × 5.9 + 7 = 24.7.
INSTANTIATE_TEST_SUITE_P(Counts, SimBadgeViewTest,
                         ::testing::Values(BadgeWidthCase{"Zero", 0, "", 0}, BadgeWidthCase{"Five", 5, "5", 14},
                                           BadgeWidthCase{"OneTwoThree", 123, "123", 24.7}),
                         [](const auto& info) { return info.param.name; });

TEST(SimBadgeViewTest, NewBadgeIsARedDotThatTakesNoTouches) {
  // An 8 by 8 dot with corner radius 4 is fully round. It refuses both touches and highlighting.
  auto dot = SimBadgeView::pointItem();
  dot->setIndex(0);
  EXPECT_EQ(dot->frame(), (gfx::Rect{0, 0, 8, 8}));
  EXPECT_EQ(dot->backgroundColor(), gfx::Color::red());
  EXPECT_EQ(dot->layer()->cornerRadius(), 4);
  EXPECT_FALSE(dot->isUserInteractionEnabled());
  dot->setHighlighted(true);
  EXPECT_FALSE(dot->isHighlighted());

  auto host = std::make_shared<ui::View>(gfx::Rect{0, 0, 100, 44});
  auto badge = SimBadgeView::make();
  // The 14 by 14 badge lands at host width − right − badge width = 100 − 10 − 14 = 76, with top 6.
  badge->addToView(*host, 10, 6);
  EXPECT_EQ(badge->frame(), (gfx::Rect{76, 6, 14, 14}));
  EXPECT_EQ(badge->superview(), host);
}

}  // namespace
