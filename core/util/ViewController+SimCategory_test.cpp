#include "core/util/ViewController+SimCategory.h"

#include <gtest/gtest.h>

#include "fnd/Clock.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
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

}  // namespace
