/*
 * Tests the hairline for each screen scale, direction and thickness, then its defaults, then the
 * exact stroke it records and the pixels a dotted line leaves. Each test sets the main screen
 * first because setFrame reads its scale. Frame cases compare with a tolerance because a third of
 * a point cannot be stored exactly.
 */
#include "kit/QLLine.h"

#include <gtest/gtest.h>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Screen.h"

namespace {

// One thin-frame case: the screen class to install, the direction (0 horizontal, 1 vertical), the
// frame passed to setFrame and the frame expected back.
struct FrameCase {
  const char* name;
  ui::ScreenClass screen;
  int direction;
  gfx::Rect given;
  gfx::Rect expected;
};

class QLLineFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(QLLineFrameTest, ThinFramesBecomeOneDevicePixel) {
  const FrameCase& c = GetParam();
  ui::Screen::setMain(c.screen);
  // The constructor's own zero-frame adjustment is overwritten by the setFrame call below, so that
  // call alone decides the result.
  auto line = std::make_shared<QLLine>(c.direction, QLLine::kStyleSolid, gfx::Color::black());
  line->setFrame(c.given);
  EXPECT_DOUBLE_EQ(line->frame().x(), c.expected.x());
  EXPECT_DOUBLE_EQ(line->frame().y(), c.expected.y());
  EXPECT_NEAR(line->frame().width(), c.expected.width(), 1e-12);
  EXPECT_NEAR(line->frame().height(), c.expected.height(), 1e-12);
}

// The one-pixel thickness on the 3x screen class; the 2x cases expect 0.5.
constexpr double kThird = 1.0 / 3.0;

INSTANTIATE_TEST_SUITE_P(
    ScaleDirectionThickness, QLLineFrameTest,
    ::testing::Values(
        FrameCase{"Horizontal1ptAt2x", ui::ScreenClass::iPhone6, 0, {0, 10, 100, 1}, {0, 10, 100, 0.5}},
        FrameCase{"HorizontalHalfPtAt2x", ui::ScreenClass::iPhone6, 0, {0, 10, 100, 0.5}, {0, 10, 100, 0.5}},
        FrameCase{"Horizontal1ptAt3x", ui::ScreenClass::iPhone6Plus, 0, {0, 10, 100, 1}, {0, 10, 100, kThird}},
        FrameCase{"Horizontal2ptKept", ui::ScreenClass::iPhone6, 0, {0, 10, 100, 2}, {0, 10, 100, 2}},
        FrameCase{"Vertical1ptAt2x", ui::ScreenClass::iPhone6, 1, {5, 0, 1, 80}, {5, 0, 0.5, 80}},
        FrameCase{"VerticalHalfPtAt3x", ui::ScreenClass::iPhone6Plus, 1, {5, 0, 0.5, 80}, {5, 0, kThird, 80}},
        FrameCase{"Vertical2ptKept", ui::ScreenClass::iPhone6Plus, 1, {5, 0, 2, 80}, {5, 0, 2, 80}},
        // A vertical line's height is never touched, however thin.
        FrameCase{"VerticalWideAndFlatKept", ui::ScreenClass::iPhone6, 1, {0, 0, 100, 0.5}, {0, 0, 100, 0.5}}),
    [](const auto& info) { return info.param.name; });

TEST(QLLineTest, DefaultsAndTheFormTheScreensUse) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto plain = std::make_shared<QLLine>(gfx::Rect{0, 0, 320, 1});
  EXPECT_EQ(plain->style(), 0);
  EXPECT_EQ(plain->direction(), 0);
  EXPECT_EQ(plain->color(), gfx::Color::rgb(255, 132, 0));
  EXPECT_EQ(plain->backgroundColor(), gfx::Color::clear());
  EXPECT_EQ(plain->frame(), (gfx::Rect{0, 0, 320, 0.5})) << "the initial frame goes through the rule too";

  // The zero frame goes through the rule while the line is still horizontal.
  auto line = std::make_shared<QLLine>(1, 1, gfx::Color::red());
  // Vertical by now, yet the frame is 0.5 tall and 0 wide: the rule ran while the line was
  // horizontal, and the width was never touched.
  EXPECT_EQ(line->frame(), (gfx::Rect{0, 0, 0, 0.5}));
  EXPECT_EQ(line->direction(), 1);
  EXPECT_EQ(line->style(), 1);
  EXPECT_EQ(line->lineColor(), gfx::Color::red());
}

// One draw case: direction, style, canvas size and the text expected for the single recorded
// operation.
struct DrawCase {
  const char* name;
  int direction;
  int style;
  gfx::Size size;
  const char* expected;
};

class QLLineDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(QLLineDrawTest, StrokesOnePointWithoutAntialiasing) {
  const DrawCase& c = GetParam();
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto line = std::make_shared<QLLine>(c.direction, c.style, gfx::Color::rgb(255, 0, 0));
  // A 2x context that matches the installed screen; draw records operations, and toString renders
  // each as its path, colour, optional dash and aliasing.
  gfx::Context context(c.size, 2);
  line->draw(context, {{0, 0}, c.size});
  // Exactly one operation is expected: the colour, dash and aliasing settings show up inside the
  // stroke's text rather than as separate entries.
  ASSERT_EQ(context.operations().size(), 1u);
  EXPECT_EQ(gfx::toString(context.operations()[0]), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    DirectionStyle, QLLineDrawTest,
    ::testing::Values(
        DrawCase{"SolidHorizontal", 0, 0, {100, 0.5}, "stroke M0,0 L100,0 rgba(1.000, 0.000, 0.000, 1.000) aliased"},
        DrawCase{"DottedHorizontal", 0, 1, {100, 0.5},
                 "stroke M0,0 L100,0 rgba(1.000, 0.000, 0.000, 1.000) dash 1 aliased"},
        DrawCase{"DottedVertical", 1, 1, {0.5, 40},
                 "stroke M0,0 L0,40 rgba(1.000, 0.000, 0.000, 1.000) dash 1 aliased"}),
    [](const auto& info) { return info.param.name; });

TEST(QLLineTest, DottedLineAlternatesOnePointDotsAndGaps) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto line = std::make_shared<QLLine>(0, QLLine::kStyleDotted, gfx::Color::black());
  gfx::Context context({8, 0.5}, 2);
  line->draw(context, {0, 0, 8, 0.5});
  auto image = context.takeImage();
  // Two device pixels per point: dots at points 0, 2, 4, 6, gaps at 1, 3, 5, 7.
  for (int x = 0; x < 16; ++x) {
    // x / 2 converts device pixels to points, and even points are dots: pixel 5 is point 2, a dot,
    // and pixel 6 is point 3, a gap.
    bool dot = (x / 2) % 2 == 0;
    EXPECT_EQ(image->pixelColor(x, 0).a, dot ? 1.0 : 0.0) << "pixel " << x;
  }
}

}  // namespace
