#include "features/account/QLStartLoginViewController.h"

#include <gtest/gtest.h>

#include "QuillorBuildPaths.h"
#include "core/model/QLEnviroment.h"
#include "core/util/QLProductTexts.h"
#include "fnd/Bundle.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "kit/SimButton.h"
#include "gfx/Image.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// The start screen as the root of a plain navigation controller filling a window of the
// screen class under test.
class QLStartLoginScreenFixture {
 protected:
  explicit QLStartLoginScreenFixture(ui::ScreenClass screenClass) {
    // The app's own identity and texts: its name "Quillor家长" sits beside the mark.
    fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
    QLEnviroment::enviroment().doStartUpConfigurationIfNeed();
    ui::Screen::setMain(screenClass);
    window_ = std::make_shared<ui::Window>();
    navigation_ = std::make_shared<ui::NavigationController>(start_);
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    clock_.advance(1s);
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<QLStartLoginViewController> start_ = std::make_shared<QLStartLoginViewController>();
  std::shared_ptr<ui::NavigationController> navigation_;
};

struct StartLoginLayoutCase {
  ui::ScreenClass screenClass;
  const char* name;
  gfx::Rect title;
  gfx::Rect loginButton;
  gfx::Rect registerButton;
  double groupLeft;  // the mark and the name, 36 + 6 + 68 wide, centred
};

// The screen class is decided once a process: each class needs a process of its own.
class QLStartLoginLayoutFreshProcessTest : public QLStartLoginScreenFixture,
                               public ::testing::TestWithParam<StartLoginLayoutCase> {
 protected:
  QLStartLoginLayoutFreshProcessTest() : QLStartLoginScreenFixture(GetParam().screenClass) {}
};

// Title pictures are 200 × 44 on phones and 300 × 66 on iPad; the sign-in button's bottom is
// 110 above the page's bottom on a 480-point phone and 156 elsewhere.
TEST_P(QLStartLoginLayoutFreshProcessTest, PlacesTitleAndButtonsByScreenClass) {
  const auto& c = GetParam();
  EXPECT_EQ(start_->titleImageView()->frame(), c.title);
  EXPECT_EQ(start_->loginButton()->frame(), c.loginButton);
  EXPECT_EQ(start_->registerButton()->frame(), c.registerButton);
  EXPECT_EQ(start_->loginButton()->currentTitle(), "登       录");
  EXPECT_EQ(start_->registerButton()->currentTitle(), "免费注册");
  // The picture sits 25 below the title, both centred.
  EXPECT_EQ(start_->loginTipImageView()->frame().y(), c.title.maxY() + 25);
  EXPECT_EQ(start_->loginTipImageView()->center().x, c.title.center().x);
  // The mark and the app's name sit over the copyright line, 33 above the screen's bottom.
  const double screenHeight = ui::Screen::main().bounds().height();
  EXPECT_EQ(start_->copyrightLabel()->frame().maxY(), screenHeight - 33);
  EXPECT_EQ(start_->copyrightLabel()->text(), "Orvane 版权所有 © 2016");
  EXPECT_EQ(start_->appNameLabel()->frame().width(), 68);
  EXPECT_EQ(start_->bgView()->frame().x(), c.groupLeft);
  EXPECT_EQ(start_->bgView()->frame().width(), 110);
  EXPECT_EQ(start_->bgView()->frame().maxY(), start_->copyrightLabel()->frame().y() - 6);
  EXPECT_EQ(start_->iconImageView()->frame(), (gfx::Rect{0, 0, 36, 36}));
  EXPECT_EQ(start_->appNameLabel()->frame().x(), 42);
  // The root of its flow: no back button, and no navigation bar.
  EXPECT_TRUE(start_->backButton()->isHidden());
  EXPECT_TRUE(navigation_->navigationBar()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    ScreenClasses, QLStartLoginLayoutFreshProcessTest,
    ::testing::Values(
        StartLoginLayoutCase{ui::ScreenClass::iPhone4, "iPhone4", {60, 30, 200, 44},
                             {20, 325, 280, 45}, {20, 268, 280, 45}, 105},
        StartLoginLayoutCase{ui::ScreenClass::iPhone5, "iPhone5", {60, 73, 200, 44},
                             {20, 367, 280, 45}, {20, 310, 280, 45}, 105},
        StartLoginLayoutCase{ui::ScreenClass::iPhone6, "iPhone6", {87.5, 73, 200, 44},
                             {20, 466, 335, 45}, {20, 409, 335, 45}, 132.5},
        StartLoginLayoutCase{ui::ScreenClass::iPhone6Plus, "iPhone6P", {107, 80, 200, 44},
                             {20, 535, 374, 45}, {20, 478, 374, 45}, 152},
        StartLoginLayoutCase{ui::ScreenClass::iPad, "iPad", {234, 73, 300, 66},
                             {20, 823, 728, 45}, {20, 766, 728, 45}, 329}),
    [](const auto& info) { return std::string(info.param.name); });

class QLStartLoginViewControllerTest : public QLStartLoginScreenFixture, public ::testing::Test {
 protected:
  QLStartLoginViewControllerTest() : QLStartLoginScreenFixture(ui::ScreenClass::iPhone6) {}
};

TEST_F(QLStartLoginViewControllerTest, HotlineAlertCallsOnlyOnDial) {
  const std::string number = QLProductTexts::hotline();
  ASSERT_FALSE(number.empty());
  // The application's log is the process's: earlier tests' URLs come first.
  const auto& opened = ui::Application::shared().openedURLs();
  const std::size_t logged = opened.size();
  for (int choice : {0, 1}) {
    start_->didClickCallButton();
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "客服电话");
    EXPECT_EQ(alerts[0]->message(), number);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "拨打");
    ui::TouchDriver::tap(*alerts[0]->buttonAtIndex(choice));
    clock_.advance(1s);
    fnd::RunLoop::main().runUntilIdle();
  }
  EXPECT_EQ(std::vector<std::string>(opened.begin() + logged, opened.end()), (std::vector<std::string>{"tel://" + number}));
}

TEST_F(QLStartLoginViewControllerTest, ATapOutsideAFieldEndsEditing) {
  auto field = std::make_shared<ui::TextField>(gfx::Rect{20, 200, 200, 40});
  start_->view()->addSubview(field);
  ui::TouchDriver::tap(*field);
  ASSERT_TRUE(field->isFirstResponder());
  ui::TouchDriver::tapAt({200, 20});
  EXPECT_FALSE(field->isFirstResponder());
}

}  // namespace
