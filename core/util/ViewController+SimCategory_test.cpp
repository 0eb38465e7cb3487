#include "core/util/ViewController+SimCategory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "fnd/Clock.h"
#include "gfx/Image.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

TEST(ViewControllerSimCategoryTest, ItemsGoRightOnlyForPositionOne) {
  struct Case {
    int position;
    bool right;
  };
  const Case cases[] = {{SimBarItemRight, true}, {SimBarItemLeft, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    ui::ViewController controller;
    auto item = std::make_shared<ui::BarButtonItem>("完成", ui::BarButtonItemStyle::Plain, nullptr);
    updateItemAt(controller, c.position, item, false);
    const auto& navigationItem = controller.navigationItem();
    EXPECT_EQ(navigationItem->rightBarButtonItem(), c.right ? item : nullptr);
    EXPECT_EQ(navigationItem->leftBarButtonItem(), c.right ? nullptr : item);
    cleanItemAt(controller, c.position);
    EXPECT_EQ(navigationItem->rightBarButtonItem(), nullptr);
    EXPECT_EQ(navigationItem->leftBarButtonItem(), nullptr);
  }
}

TEST(ViewControllerSimCategoryTest, PopBackAndDismiss) {
  fnd::ManualClock& clock = fnd::useManualClock();
  auto root = std::make_shared<ui::ViewController>();
  auto top = std::make_shared<ui::ViewController>();
  auto navigation = std::make_shared<ui::NavigationController>(root);
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  navigation->pushViewController(top, false);

  EXPECT_EQ(doPopBack(*top), top);
  clock.advance(fnd::Seconds(1));
  EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<ui::ViewController>>{root});
  EXPECT_EQ(doPopBack(*root), nullptr);  // nothing under the root
  EXPECT_EQ(doPopBack(*std::make_shared<ui::ViewController>()), nullptr);  // outside any stack

  auto presented = std::make_shared<ui::ViewController>();
  navigation->presentViewController(presented, false);
  ASSERT_EQ(navigation->presentedViewController(), presented);
  doDismissModel(*presented);
  clock.advance(fnd::Seconds(1));
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

using namespace std::chrono_literals;

// What an item shows: "text:…", "image:<file>", or "none".
std::string shownBarItem(const std::shared_ptr<ui::BarButtonItem>& item) {
  if (!item) return "none";
  if (auto button = std::dynamic_pointer_cast<ui::Button>(item->customView()))
    return "text:" + button->currentTitle();
  if (item->image())
    return "image:" + std::filesystem::path(item->image()->descriptor().value("path", "")).filename().string();
  return "empty";
}

struct BarItemContentCase {
  int position;
  SimBarItemContent content;
  std::string left, right;
  bool backHidden;
};

class UpdateBarItemTest : public ::testing::TestWithParam<BarItemContentCase> {};

TEST_P(UpdateBarItemTest, ContentBecomesAnItemAtThePosition) {
  const auto& c = GetParam();
  ui::Screen::main().setSystemVersion("9.3");
  auto controller = std::make_shared<ui::ViewController>();
  int taps = 0;
  updateItemAt(*controller, c.position, c.content, [&] { ++taps; }, false);
  const auto& item = controller->navigationItem();
  EXPECT_EQ(shownBarItem(item->leftBarButtonItem()), c.left);
  EXPECT_EQ(shownBarItem(item->rightBarButtonItem()), c.right);
  EXPECT_EQ(item->hidesBackButton(), c.backHidden);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, UpdateBarItemTest,
    ::testing::Values(BarItemContentCase{SimBarItemLeft, std::string("编辑"), "text:编辑", "none", false},
                      BarItemContentCase{SimBarItemRight, std::string("编辑"), "none", "text:编辑", false},
                      BarItemContentCase{SimBarItemLeft, std::vector<std::string>{"backIcon"}, "image:backIcon@2x.png", "none", false},
                      BarItemContentCase{7, std::vector<std::string>{"simCloseIcon"}, "image:simCloseIcon@2x.png", "none", false},
                      BarItemContentCase{SimBarItemLeft, std::monostate(), "none", "none", true},
                      BarItemContentCase{SimBarItemRight, std::monostate(), "none", "none", false}));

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
  EXPECT_EQ(shownBarItem(second->navigationItem()->leftBarButtonItem()), "image:backIcon@2x.png");
  addBackItem(*first, std::string("返回"));
  EXPECT_EQ(shownBarItem(first->navigationItem()->leftBarButtonItem()), "text:返回");
  addDismissItem(*first);
  EXPECT_EQ(shownBarItem(first->navigationItem()->rightBarButtonItem()), "text:完成");

  second->navigationItem()->leftBarButtonItem()->perform();
  clock.advance(1s);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  auto done = std::dynamic_pointer_cast<ui::Button>(first->navigationItem()->rightBarButtonItem()->customView());
  done->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
  clock.advance(1s);
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
