#include "app/QuillorApp.h"

#include <gtest/gtest.h>

#include "colorutility/ColorUtility.h"
#include "kit/View+HitTestExtensions.h"
#include "ui/View.h"

namespace {

// The hooks are registered once a process, before anything else is: the test starts one.
TEST(QuillorAppFreshProcessTest, ClassLoadHooksBringHitTestInsetsAndTheEmptyColourNameCache) {
  auto view = std::make_shared<ui::View>(gfx::Rect{0, 0, 20, 20});
  setHitTestEdgeInsets(*view, {-10, -10, -10, -10});
  EXPECT_FALSE(view->pointInside({-8, 25}, nullptr));
  EXPECT_EQ(colorutility::ColorUtility::cachedNameCount(), std::nullopt);

  QLRegisterClassLoadHooks();
  QLRegisterClassLoadHooks();
  EXPECT_TRUE(view->pointInside({-8, 25}, nullptr));
  EXPECT_EQ(colorutility::ColorUtility::cachedNameCount(), 0u);
}

}  // namespace
