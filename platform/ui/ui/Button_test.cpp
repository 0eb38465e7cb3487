/*
 * Checks a button's per-state values and their fallback to normal, an attributed title that
 * replaces the plain one in its states, the grouped layout of image and title with the inset
 * shifts and self-sizing, and a tap sending touch-up-inside while enabled. Each test reads the
 * result back from the title label and image view, which are the parts the button updates.
 */
#include "ui/Button.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// The image is built at scale 2, so it has points * 2 pixels a side and measures the given number
// of points: square(20) is 40 by 40 pixels and 20 by 20 points, the width the layout test counts
// on.
std::shared_ptr<const gfx::Image> square(double points) {
  return gfx::Image::filled(static_cast<int>(points * 2), static_cast<int>(points * 2), 2, gfx::Color::red());
}

TEST(ButtonTest, ValuesPerStateFallBackToNormal) {
  auto b = Button::make(ButtonType::Custom);
  b->setTitle("Go");
  b->setTitle("Going", ControlStateHighlighted);
  b->setTitleColor(gfx::Color::blue());
  // Disabled has no title of its own, so it takes the normal one.
  EXPECT_EQ(b->titleForState(ControlStateDisabled), "Go");
  // The combined state has no entry of its own, yet the highlighted title is expected for it.
  EXPECT_EQ(b->titleForState(ControlStateHighlighted | ControlStateSelected), "Going");
  b->setHighlighted(true);
  EXPECT_EQ(b->currentTitle(), "Going");
  // The label follows the highlighted title. Its colour was set only for normal and still applies
  // through the fallback.
  EXPECT_EQ(b->titleLabel()->text(), "Going");
  EXPECT_EQ(b->titleLabel()->textColor(), gfx::Color::blue());
}

TEST(ButtonTest, AnAttributedTitleWinsInItsStatesAndKeepsItsColours) {
  auto b = Button::make(ButtonType::Custom);
  b->setTitle("Again");
  b->setTitleColor(gfx::Color::blue());
  gfx::AttributedString countdown("Wait 59 s", {.color = gfx::Color::red()});
  countdown.addAttributes({.color = gfx::Color::green()}, {5, 2});
  b->setAttributedTitle(countdown, ControlStateDisabled);
  // The attributed title was set only for disabled, so in the normal state the plain title shows
  // and the label has no attributed text.
  EXPECT_EQ(b->currentTitle(), "Again");
  EXPECT_FALSE(b->titleLabel()->attributedText());

  b->setEnabled(false);
  EXPECT_EQ(b->currentTitle(), "Wait 59 s");
  EXPECT_EQ(b->titleLabel()->text(), "Wait 59 s");
  gfx::AttributedString shown = b->titleLabel()->displayedText();
  // The range {5, 2} covers the digits "59" at indices 5 and 6, so index 7 is back to the base
  // red.
  EXPECT_EQ(shown.attributesAt(0).color, gfx::Color::red());
  EXPECT_EQ(shown.attributesAt(5).color, gfx::Color::green());
  EXPECT_EQ(shown.attributesAt(7).color, gfx::Color::red());

  // Clearing the disabled entry makes the still-disabled button fall back to the normal plain
  // title.
  b->setAttributedTitle(std::nullopt, ControlStateDisabled);
  EXPECT_EQ(b->titleLabel()->text(), "Again");
  EXPECT_FALSE(b->titleLabel()->attributedText());
}

TEST(ButtonTest, ImageAndTitleCentredAsAGroupAndShiftedByInsets) {
  auto b = Button::make(ButtonType::Custom, {0, 0, 200, 44});
  b->setImage(square(20));
  b->setTitle("Title");
  b->layoutIfNeeded();
  double titleWidth = b->titleLabel()->sizeThatFits({0, 0}).width;
  gfx::Rect image = b->imageView()->frame(), title = b->titleLabel()->frame();
  // Image and title are centred as a group: (200 - 20 - titleWidth) / 2. Vertically the image sits
  // at (44 - 20) / 2 = 12.
  EXPECT_DOUBLE_EQ(image.x(), (200 - 20 - titleWidth) / 2);
  EXPECT_EQ(image.y(), 12);
  EXPECT_DOUBLE_EQ(title.x(), image.maxX());
  b->setTitleEdgeInsets({0, 10, 0, 0});
  b->layoutIfNeeded();
  // For centred content the title moves by half the difference of its left and right insets: (10 -
  // 0) / 2 = 5.
  EXPECT_DOUBLE_EQ(b->titleLabel()->frame().x(), title.x() + 5);
  // Self-sizing: image, title and the content insets.
  b->setContentEdgeInsets({5, 8, 5, 8});
  // The expected width is 20 + titleWidth + 8 + 8 and leaves out the title's own left inset of 10.
  EXPECT_DOUBLE_EQ(b->sizeThatFits({0, 0}).width, 20 + titleWidth + 16);
}

TEST(ButtonTest, TouchUpInsideComesThroughTheApplication) {
  auto window = std::make_shared<Window>();
  auto b = Button::make(ButtonType::System, {50, 50, 100, 44});
  b->setTitle("Tap");
  int taps = 0;
  b->addTarget([&](Control&, const Event*) { ++taps; }, ControlEventTouchUpInside);
  window->addSubview(b);
  window->makeKeyAndVisible();
  EXPECT_EQ(TouchDriver::tap(*b), b);  // the label inside takes no touches
  EXPECT_EQ(taps, 1);
  // A disabled button gets the tap but sends no action, so the count stays at 1.
  b->setEnabled(false);
  TouchDriver::tap(*b);
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace ui
