/*
 * Checks the navigation bar's look snapshot. The first test takes a look while the tint is
 * inherited from the window, restyles the bar in many ways, then restores the look and checks that
 * every changed property comes back. The second test checks that an opaque black style fills the
 * bar's first subview with black, and that a bar tint overrides it.
 */
#include "ui/NavigationBar.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/Color.h"
#include "gfx/Image.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Returns a one-by-one image of a single color. The EXPECT_EQ checks on images compare shared
// pointers, so they test identity rather than pixels.
std::shared_ptr<const gfx::Image> barLookPixel(gfx::Color color) { return gfx::Image::filled(1, 1, 1, color); }

TEST(NavigationBarTest, ALookIsSavedAndPutBackWhole) {
  auto window = std::make_shared<Window>();
  auto bar = std::make_shared<NavigationBar>(gfx::Rect{0, 20, 375, 44});
  window->addSubview(bar);
  window->setTintColor(gfx::Color::blue());
  auto plainBackground = barLookPixel(gfx::Color::red());
  bar->setBackgroundImage(plainBackground);
  bar->setBarTintColor(gfx::Color::green());
  // The snapshot holds the effective tint, which here is the window's blue, and no compact
  // background, since none was ever set.
  const NavigationBar::Look saved = bar->look();
  EXPECT_EQ(saved.tintColor, gfx::Color::blue()) << "the tint as it shows, inherited";
  EXPECT_EQ(saved.backgroundImage, plainBackground);
  EXPECT_FALSE(saved.compactBackgroundImage);

  // Styled as a dark screen styles it.
  auto dark = barLookPixel(gfx::Color::rgb(55, 55, 55));
  // Each setter here moves a property away from its saved value, so each check after setLook shows
  // that property being put back.
  bar->setHidden(true);
  bar->setTintColor(gfx::Color::whiteColor());
  bar->setBarTintColor(std::nullopt);
  bar->setShadowImage(gfx::Image::empty());
  bar->setTranslucent(false);
  bar->setBarStyle(BarStyle::BlackTranslucent);
  bar->setBackgroundImage(dark, BarMetrics::Default);
  bar->setBackgroundImage(dark, BarMetrics::Compact);
  EXPECT_EQ(bar->backgroundImage(BarMetrics::Compact), dark);
  EXPECT_EQ(bar->barStyle(), BarStyle::BlackTranslucent);

  // Restoring clears what the saved look lacked: the compact background and the shadow image both
  // come back empty.
  bar->setLook(saved);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_TRUE(bar->isTranslucent());
  EXPECT_EQ(bar->barStyle(), BarStyle::Default);
  EXPECT_EQ(bar->tintColor(), gfx::Color::blue());
  EXPECT_EQ(bar->barTintColor(), gfx::Color::green());
  EXPECT_EQ(bar->backgroundImage(), plainBackground);
  EXPECT_FALSE(bar->backgroundImage(BarMetrics::Compact));
  EXPECT_FALSE(bar->look().shadowImage);
}

TEST(NavigationBarTest, BlackStylesDrawABlackBarWithoutTintOrImage) {
  auto bar = std::make_shared<NavigationBar>(gfx::Rect{0, 20, 375, 44});
  bar->setTranslucent(false);
  bar->setBarStyle(BarStyle::Black);
  ASSERT_FALSE(bar->subviews().empty());
  EXPECT_EQ(bar->subviews().front()->backgroundColor(), gfx::Color::black());
  // The bar tint is set while the Black style stays in force, so the red shows a tint taking
  // precedence over the style's black.
  bar->setBarTintColor(gfx::Color::red());
  EXPECT_EQ(bar->subviews().front()->backgroundColor(), gfx::Color::red()) << "a bar tint wins";
}

}  // namespace
}  // namespace ui
