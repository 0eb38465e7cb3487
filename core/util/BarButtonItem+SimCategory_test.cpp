/*
 * Tests the bar-item factories in a running UI: icon items under three system versions, text items
 * on both bar colours, capped back items, enabling through setBtnEnabled, and the pop and dismiss
 * that the standard items perform. Pictures are compared by the file name in their descriptor.
 * Taps are counted through the action each factory is given, fired by perform on image items or by
 * a touch-up event on a custom button.
 */
#include "core/util/BarButtonItem+SimCategory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "gfx/Image.h"
#include "kit/SimButton.h"
#include "kit/SimCommonData.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Reduces an image to the file name in its descriptor's "path", so a check does not depend on
// where the bundle lies; a null image reads "(none)".
std::string fileOf(const std::shared_ptr<const gfx::Image>& image) {
  if (!image) return "(none)";
  return std::filesystem::path(image->descriptor().value("path", "")).filename().string();
}

// The system version is read once per process, so each version is a case of its own, set
// before anything reads it.
class IconItemFreshProcessTest : public ::testing::TestWithParam<const char*> {
 protected:
  // Sets this case's version before the test body runs, so the first read of the version sees it.
  void SetUp() override { ui::Screen::main().setSystemVersion(GetParam()); }
  // Picks the branch the factories should have taken: "7.0" and "9.3" are modern, "6.1" is not.
  bool modern() const { return SimCommonData::systemFloatVersion() >= 7; }
};

// Both branches end with exactly one tap, so the action must be wired once whether the item
// carries an image or a custom button.
TEST_P(IconItemFreshProcessTest, ShowsTheFirstPicture) {
  int taps = 0;
  auto item = itemWithIcons({"simCloseIcon", "simBackIcon"}, [&] { ++taps; });
  if (modern()) {
    // From 7 on there is no custom view; the item itself holds the first picture, and perform runs
    // the action.
    EXPECT_EQ(item->customView(), nullptr);
    EXPECT_EQ(fileOf(item->image()), "simCloseIcon@2x.png");
    EXPECT_EQ(item->tintColor(), gfx::Color::whiteColor());
    item->perform();
  } else {
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 25, 20}));  // 20 wide, widened to 25
    // The second name is at position 1, so it becomes the highlighted picture (state 1 << 0).
    EXPECT_EQ(fileOf(button->imageForState(ui::ControlStateHighlighted)), "simBackIcon@2x.png");
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  }
  EXPECT_EQ(taps, 1);
}

TEST_P(IconItemFreshProcessTest, EnablingReachesOnlyControls) {
  auto icon = itemWithIcons({"simCloseIcon"}, {});
  setBtnEnabled(*icon, false);
  if (modern()) {
    // The modern icon item has no custom view, so disabling reaches no control and the item stays
    // enabled.
    EXPECT_TRUE(icon->isEnabled());
  } else {
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Control>(icon->customView())->isEnabled());
  }
  auto text = itemWithText("编辑", {});
  setBtnEnabled(*text, false);
  EXPECT_FALSE(std::dynamic_pointer_cast<ui::Control>(text->customView())->isEnabled());
  setBtnEnabled(*text, true);
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Control>(text->customView())->isEnabled());
}

// One version below 7, one at it and one above it.
INSTANTIATE_TEST_SUITE_P(SystemVersions, IconItemFreshProcessTest, ::testing::Values("6.1", "7.0", "9.3"));

// White for the kit's coloured bars; black for the app's white bars, where white would not
// show.
TEST(BarButtonItemSimCategoryTest, TextItemIsASixteenPointButtonWhiteOrBlackForItsBar) {
  // Each row pairs a factory with the title colour its bar needs; size, font, grey states and tap
  // are checked the same for both.
  struct Case {
    const char* text;
    std::shared_ptr<ui::BarButtonItem> (*make)(const std::string&, std::function<void()>);
    gfx::Color title;
  } cases[] = {
      {"取消", itemWithText, gfx::Color::whiteColor()},
      {"刷新", itemWithTextOnWhiteBar, gfx::Color::black()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int taps = 0;
    auto item = c.make(c.text, [&] { ++taps; });
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), c.text);
    // Two characters of 16 pt, one line of 1.4 em (22.4, rounded up).
    EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 32, 23}));
    EXPECT_EQ(button->titleLabel()->font().pointSize(), 16);
    EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), c.title);
    // Highlighted and disabled share the same light grey (202) on both bars.
    EXPECT_EQ(button->titleColorForState(ui::ControlStateHighlighted), gfx::Color::rgb(202, 202, 202));
    EXPECT_EQ(button->titleColorForState(ui::ControlStateDisabled), gfx::Color::rgb(202, 202, 202));
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(taps, 1);
  }
}

// A back item's text and the frame its SimButton should get.
struct BackCase {
  std::string text;
  gfx::Rect frame;
};

class BackItemTest : public ::testing::TestWithParam<BackCase> {};

// Icon 13 pt wide beside the text in 16 pt, 10 pt more, at most 80; 60 high.
TEST_P(BackItemTest, TextBackItemIsACappedSimButton) {
  // For "返回", two 16 pt characters give 32, and 13 + 32 + 10 = 55; the ten-character text would
  // far pass 80 and is held at 80.
  const auto& c = GetParam();
  auto controller = std::make_shared<ui::ViewController>();
  auto item = backBarBtnItem(controller, c.text);
  auto button = std::dynamic_pointer_cast<SimButton>(item->customView());
  ASSERT_TRUE(button);
  EXPECT_EQ(button->frame(), c.frame);
  EXPECT_EQ(button->iconPostion(), SimButtonIconLeft);
  EXPECT_EQ(button->offset(), 5);
  EXPECT_EQ(button->contentEdgeInsets(), (gfx::EdgeInsets{}));
  EXPECT_EQ(button->titleLabel()->lineBreakMode(), gfx::LineBreakMode::TruncateTail);
  EXPECT_EQ(button->titleColorForState(ui::ControlStateHighlighted), gfx::Color::rgb(106, 196, 160));
  EXPECT_EQ(fileOf(button->imageForState(ui::ControlStateNormal)), "simBackIcon@2x.png");
  // The pressed picture is the one named by kSimBackIconPress.
  EXPECT_EQ(fileOf(button->imageForState(ui::ControlStateHighlighted)), "simBackIcon_press@2x.png");
}

INSTANTIATE_TEST_SUITE_P(Texts, BackItemTest,
                         ::testing::Values(BackCase{"返回", {0, 0, 55, 60}},
                                           BackCase{"返回上一个页面去看看", {0, 0, 80, 60}}));

TEST(BarButtonItemSimCategoryTest, LongBackTitleIsCutAtItsEnd) {
  // The button is laid out inside a visible window so its title label gets a real frame.
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  auto item = backBarBtnItem(std::make_shared<ui::ViewController>(), "返回上一个页面去看看");
  auto button = std::dynamic_pointer_cast<SimButton>(item->customView());
  window->addSubview(button);
  button->layoutIfNeeded();
  // 80 − 5 − 5 − 13 = 57 pt of title beside the icon.
  EXPECT_EQ(button->titleLabel()->frame().width(), 57);
  EXPECT_EQ(button->titleLabel()->lineBreakMode(), gfx::LineBreakMode::TruncateTail);
}

TEST(BarButtonItemSimCategoryTest, StandardItemsPopAndDismiss) {
  // The manual clock lets the test move time forward itself before checking the stack and the
  // presentation.
  fnd::ManualClock& clock = fnd::useManualClock();
  // On 9.3 the icon items are image items, so back and close are checked through image().
  ui::Screen::main().setSystemVersion("9.3");
  auto window = std::make_shared<ui::Window>();
  auto root = std::make_shared<ui::ViewController>();
  auto second = std::make_shared<ui::ViewController>();
  auto navigation = std::make_shared<ui::NavigationController>(root);
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  // A second screen on the stack gives the back item something to pop.
  navigation->pushViewController(second, false);

  // No text, so the item shows the back icon instead of a SimButton.
  auto back = backBarBtnItem(second);
  EXPECT_EQ(fileOf(back->image()), "simBackIcon@2x.png");
  back->perform();
  clock.advance(1s);
  // After one second on the manual clock only the root remains.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  auto presented = std::make_shared<ui::ViewController>();
  root->presentViewController(presented, false);
  auto close = closeBarBtnItem(presented);
  EXPECT_EQ(fileOf(close->image()), "simCloseIcon@2x.png");
  auto cancel = cancelBarBtnItem(presented);
  auto cancelButton = std::dynamic_pointer_cast<ui::Button>(cancel->customView());
  EXPECT_EQ(cancelButton->currentTitle(), "取消");
  // Cancel is a text button, so its tap is a touch-up event; it dismisses the presented screen and
  // leaves the root with nothing presented.
  cancelButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  clock.advance(1s);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
