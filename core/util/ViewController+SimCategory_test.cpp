/*
 * Checks that bar content turns into an item on the expected side, and that the back and dismiss
 * items pop and dismiss. Items are read back through shown(), which tells text items (a button as
 * custom view) from picture items (the file name of the image's path). Each test sets the screen
 * version first, because the main screen is shared and other tests change it.
 */
#include "core/util/ViewController+SimCategory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "gfx/Image.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// What an item shows: "text:…", "image:<file>", or "none".
std::string shown(const std::shared_ptr<ui::BarButtonItem>& item) {
  if (!item) return "none";
  // Text items are buttons that carry their title, so the title is read from the button rather
  // than from the item.
  if (auto button = std::dynamic_pointer_cast<ui::Button>(item->customView()))
    return "text:" + button->currentTitle();
  if (item->image())
    return "image:" + std::filesystem::path(item->image()->descriptor().value("path", "")).filename().string();
  return "empty";
}

struct ItemCase {
  int position;
  SimBarItemContent content;
  std::string left, right;
  bool backHidden;
};

class UpdateItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(UpdateItemTest, ContentBecomesAnItemAtThePosition) {
  const auto& c = GetParam();
  ui::Screen::main().setSystemVersion("9.3");
  auto controller = std::make_shared<ui::ViewController>();
  int taps = 0;
  updateItemAt(*controller, c.position, c.content, [&] { ++taps; }, false);
  const auto& item = controller->navigationItem();
  EXPECT_EQ(shown(item->leftBarButtonItem()), c.left);
  EXPECT_EQ(shown(item->rightBarButtonItem()), c.right);
  EXPECT_EQ(item->hidesBackButton(), c.backHidden);
}

// Position 7 is not 1, so its item lands on the left. Empty content on the left hides the back
// button, while empty content on the right only leaves that side empty.
INSTANTIATE_TEST_SUITE_P(
    Contents, UpdateItemTest,
    ::testing::Values(ItemCase{SimBarItemLeft, std::string("编辑"), "text:编辑", "none", false},
                      ItemCase{SimBarItemRight, std::string("编辑"), "none", "text:编辑", false},
                      ItemCase{SimBarItemLeft, std::vector<std::string>{"backIcon"}, "image:backIcon@2x.png", "none", false},
                      ItemCase{7, std::vector<std::string>{"simCloseIcon"}, "image:simCloseIcon@2x.png", "none", false},
                      ItemCase{SimBarItemLeft, std::monostate(), "none", "none", true},
                      ItemCase{SimBarItemRight, std::monostate(), "none", "none", false}));

TEST(ViewControllerSimCategoryTest, BackAndDismissItems) {
  fnd::ManualClock& clock = fnd::useManualClock();
  ui::Screen::main().setSystemVersion("9.3");
  auto window = std::make_shared<ui::Window>();
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  auto first = std::make_shared<ui::ViewController>();
  auto second = std::make_shared<ui::ViewController>();
  auto navigation = std::make_shared<ui::NavigationController>(first);
  root->presentViewController(navigation, false);
  navigation->pushViewController(second, false);

  addBackItem(*second);
  EXPECT_EQ(shown(second->navigationItem()->leftBarButtonItem()), "image:backIcon@2x.png");
  addBackItem(*first, std::string("返回"));
  EXPECT_EQ(shown(first->navigationItem()->leftBarButtonItem()), "text:返回");
  addDismissItem(*first);
  EXPECT_EQ(shown(first->navigationItem()->rightBarButtonItem()), "text:完成");

  // The back item on the pushed controller pops it. Advancing the clock lets the animated pop
  // finish, which leaves only the first controller.
  second->navigationItem()->leftBarButtonItem()->perform();
  clock.advance(1s);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  // The dismiss item shows text, so it is a button. Its touch-up runs the first controller's
  // dismiss action, after which root presents nothing.
  auto done = std::dynamic_pointer_cast<ui::Button>(first->navigationItem()->rightBarButtonItem()->customView());
  done->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  clock.advance(1s);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
