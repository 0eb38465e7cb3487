/*
 * Checks the three standard buttons through the descriptors of their background images, which
 * record the drawing kind, size, corner, border and fill for each state. It also checks title
 * colours and font size. A parametrized suite runs one case per factory, and a separate test
 * samples pixels of the white button's normal background.
 */
#include "kit/Button+QLCustom.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

using Factory = std::shared_ptr<ui::Button> (*)(gfx::Size);

struct StandardCase {
  const char* name;
  Factory make;
  // Colours as the descriptor prints them: each 0–255 channel divided by 255, to three places. For
  // example, 39/255 = 0.153 and 184/255 = 0.722.
  const char* fills[3];  // normal, highlighted, disabled
  double cornerRadius;
  // null when the style has no border, paired with a border width of 0.
  fnd::Json borderColor;
  double borderWidth;
  gfx::Color title;
  double fontSize;
};

class StandardButtonTest : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardButtonTest, BackgroundsAndTitlesPerState) {
  const auto& c = GetParam();
  // Set first, so the background images take this screen's scale, which is checked as 2 below.
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto button = c.make({100, 40});
  EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 100, 40})) << c.name;
  EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
  const unsigned states[] = {ui::ControlStateNormal, ui::ControlStateHighlighted, ui::ControlStateDisabled};
  for (int i = 0; i < 3; ++i) {
    auto background = button->backgroundImageForState(states[i]);
    ASSERT_TRUE(background) << c.name << " " << i;
    const fnd::Json expected = {{"kind", "roundedCorners"},
                                {"size", {100, 40}},
                                {"cornerRadius", c.cornerRadius},
                                {"borderColor", c.borderColor},
                                {"borderWidth", c.borderWidth},
                                {"fill", {{"kind", "color"}, {"color", c.fills[i]}}}};
    EXPECT_EQ(background->descriptor(), expected) << c.name << " " << i;
    EXPECT_EQ(background->size(), (gfx::Size{100, 40}));
    EXPECT_EQ(background->scale(), 2);
    EXPECT_EQ(button->titleColorForState(states[i]), c.title) << c.name << " " << i;
  }
  EXPECT_EQ(button->titleLabel()->font().pointSize(), c.fontSize);
}

INSTANTIATE_TEST_SUITE_P(
    ThreeStyles, StandardButtonTest,
    ::testing::Values(
        StandardCase{"subject", subjectButtonWithSize,
                     {"rgba(0.153, 0.722, 0.957, 1.000)", "rgba(0.102, 0.671, 0.906, 1.000)",
                      "rgba(0.663, 0.890, 0.984, 1.000)"},
                     5, nullptr, 0, gfx::Color::whiteColor(), 16},
        StandardCase{"white", whiteButtonWithSize,
                     {"rgba(1.000, 1.000, 1.000, 1.000)", "rgba(0.949, 0.949, 0.949, 1.000)",
                      "rgba(1.000, 1.000, 1.000, 1.000)"},
                     5, "rgba(0.871, 0.871, 0.871, 1.000)", 1, gfx::Color::black(), 16},
        StandardCase{"oval", ovalButtonWithSize,
                     {"rgba(0.153, 0.722, 0.957, 1.000)", "rgba(0.102, 0.671, 0.906, 1.000)",
                      "rgba(0.663, 0.890, 0.984, 1.000)"},
                     16, nullptr, 0, gfx::Color::whiteColor(), 14}));

TEST(StandardButtonTest, RoundedBackgroundIsClearInTheCornersAndBorderedAtTheEdge) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto white = whiteButtonWithSize({100, 40});
  auto background = white->backgroundImageForState(ui::ControlStateNormal);
  // (0, 0) lies outside the 5-pt rounded corner, so its alpha is 0.
  EXPECT_EQ(background->pixelColor(0, 0).a, 0);
  // At scale 2 the image is 200 × 80 pixels. So (100, 0) is the middle of the top row, inside the
  // 1-pt border drawn 2 px thick, and (100, 40) is the centre, filled white.
  EXPECT_EQ(background->pixelColor(100, 0), gfx::Color::rgb(222, 222, 222));  // top edge, 2 px of border
  EXPECT_EQ(background->pixelColor(100, 40), gfx::Color::whiteColor());
}

}  // namespace
