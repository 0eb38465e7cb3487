/*
 * Checks the left-view icon factory on its own. On an iPhone 6 screen it must give a tappable
 * button with a fixed frame, the named picture from the shared cache as its normal image, and no
 * background image.
 */
#include "features/account/QLLoginBaseViewController.h"

#include <gtest/gtest.h>

#include "core/util/SimImageCache.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/Screen.h"

namespace {

TEST(QLLoginBaseViewControllerTest, TheLeftViewIconIsATappableButtonOfItsPicture) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto icon = QLLoginBaseViewController::inputTextFieldLeftViewIcon("login_phone_left_disable");
  ASSERT_TRUE(icon);
  // The frame is fixed, whatever the picture's own size (20 × 20 points).
  EXPECT_EQ(icon->frame(), (gfx::Rect{14, 0, 45, 48}));
  EXPECT_TRUE(icon->isUserInteractionEnabled());
  auto picture = icon->imageForState(ui::ControlStateNormal);
  ASSERT_TRUE(picture);
  // The shared_ptr comparison is by pointer, so the button must show the cached image itself.
  EXPECT_EQ(picture, SimImageCache::imageNamed("login_phone_left_disable", true));
  EXPECT_EQ(picture->size(), (gfx::Size{20, 20}));
  EXPECT_FALSE(icon->backgroundImageForState(ui::ControlStateNormal));
}

}  // namespace
