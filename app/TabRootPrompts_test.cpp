#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/QLRootViewController.h"
#include "core/model/QLUser.h"
#include "core/model/QLConfigService.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "core/util/QLBaseViewController.h"
#include "features/account/QLAssociateView.h"
#include "features/child/QLChildActivityViewController.h"
#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "kit/QLNavigationController.h"
#include "tests/support/SignedInUser.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

// The app's root on an iPhone 6 with a parent signed in who has no linked child. What the
// tabs ask for goes to the fixture's transport and ends with the test.
class TabRootPromptsTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    root_->resetViewControllers();
  }
  // She signs out while her tabs are there and on the fixture's transport.
  void TearDown() override {
    qltest::signOutWhoeverSignedIn();
    SimRequestTestFixture::TearDown();
  }

  static std::shared_ptr<ui::ViewController> tabRootOf(const std::shared_ptr<QLNavigationController>& stack) {
    return stack->viewControllers().front();
  }

  // The prompts lying directly on a tab root's view.
  static std::size_t promptsOn(const std::shared_ptr<QLNavigationController>& stack) {
    std::size_t found = 0;
    for (const auto& subview : tabRootOf(stack)->view()->subviews()) {
      if (std::dynamic_pointer_cast<QLAssociateView>(subview)) ++found;
    }
    return found;
  }

  // The signed-in parent now has a linked child; a new root is built for her. Null when
  // the user could not be updated.
  std::shared_ptr<QLRootViewController> linkedParentsRoot() {
    auto linked = *QLUserService::sharedUserService().user();
    linked.setHasAssociate(true);
    if (!QLUserService::sharedUserService().updateCurrentUserWithUser(linked)) return nullptr;
    auto root = std::make_shared<QLRootViewController>();
    QLRootTabBarController::setAppRoot(root);
    window_->setRootViewController(root);
    root->resetViewControllers();
    return root;
  }

  std::shared_ptr<QLChildActivityViewController> children() {
    return std::dynamic_pointer_cast<QLChildActivityViewController>(
        tabRootOf(root_->childActivityNavigationController()));
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  qltest::SignedInUser parent_;
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLRootViewController> root_ = std::make_shared<QLRootViewController>();
};

TEST_F(TabRootPromptsTest, EachTabWithRecordsCoversThemUntilAChildIsLinked) {
  ASSERT_TRUE(children());
  EXPECT_EQ(promptsOn(root_->childActivityNavigationController()), 1u);
  EXPECT_TRUE(children()->backScrollView()->isHidden());
  EXPECT_EQ(promptsOn(root_->classNewsNavigationController()), 1u);
  EXPECT_EQ(promptsOn(root_->studyAnalyticsNavigationController()), 1u);
  EXPECT_EQ(promptsOn(root_->mineNavigationController()), 0u);
  const std::size_t shown = QLAssociateView::shownCount();
  EXPECT_EQ(shown, 3u);

  // Every reload of the children tab asks again; the panel is not doubled.
  fnd::NotificationCenter::defaultCenter().post(kQLUserDidLoginNotification);
  EXPECT_EQ(promptsOn(root_->childActivityNavigationController()), 1u);
  EXPECT_EQ(QLAssociateView::shownCount(), shown);

  auto linked = *QLUserService::sharedUserService().user();
  linked.setHasAssociate(true);
  ASSERT_TRUE(QLUserService::sharedUserService().updateCurrentUserWithUser(linked));
  QLAssociateView::associteSuccessNotification();
  EXPECT_EQ(promptsOn(root_->childActivityNavigationController()), 0u);
  EXPECT_EQ(promptsOn(root_->classNewsNavigationController()), 0u);
  EXPECT_EQ(promptsOn(root_->studyAnalyticsNavigationController()), 0u);
  // The children tab's block showed its records again.
  EXPECT_FALSE(children()->backScrollView()->isHidden());
  EXPECT_EQ(QLAssociateView::shownCount(), 0u);
}

TEST_F(TabRootPromptsTest, ALinkedParentSeesNoPrompt) {
  auto root = linkedParentsRoot();
  ASSERT_TRUE(root);
  for (const auto& stack : {root->childActivityNavigationController(), root->classNewsNavigationController(),
                            root->studyAnalyticsNavigationController()}) {
    EXPECT_EQ(promptsOn(stack), 0u) << ql_classNameOf(tabRootOf(stack).get());
  }
}

// A sign-in that expired (the server's 20003) signs the parent out behind the alert; what
// reloads the tabs meanwhile must not tell that parent the child is not linked.
TEST_F(TabRootPromptsTest, ASignedOutParentIsNotOfferedTheLink) {
  auto root = linkedParentsRoot();
  ASSERT_TRUE(root);
  auto stack = root->childActivityNavigationController();
  ASSERT_EQ(promptsOn(stack), 0u);
  ASSERT_EQ(QLAssociateView::shownCount(), 1u);  // the first root's children tab's, from the set-up

  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
  fnd::NotificationCenter::defaultCenter().post(kQLConfigTabbarReloadNotification);
  root->resetViewControllers();
  EXPECT_EQ(promptsOn(stack), 0u);
  // The first root's went with the sign-out: they were the signed-out parent's.
  EXPECT_EQ(QLAssociateView::shownCount(), 0u);
}

}  // namespace
