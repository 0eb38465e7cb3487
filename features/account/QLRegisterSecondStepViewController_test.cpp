/*
 * Drives the registration code page, pushed on a flow over a plain root, with its first code
 * request already answered and its countdown running. The tests check the request bodies, the
 * layout, the button's enabling, and what a successful or refused registration does. effects_
 * records in order the login notification and the success block, and the block notes whether a
 * screen was already presented. TearDown removes overlays and presented flows, lets them finish,
 * and signs out, because a registration leaves the shared user service signed in.
 */
#include "features/account/QLRegisterSecondStepViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "core/util/QLBaseViewController.h"
#include "features/account/QLVerifyCodeCountdown.h"
#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "kit/SimButton.h"
#include "kit/SimOverlay.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// The answer given to the page's first code request; it carries no data.
constexpr const char* kRegisterCodeSent = R"({"code":99999,"data":null})";

// The code page of a registration pushed on a flow presented over a plain root, its first
// code request answered; requests go to the recording transport.
class QLRegisterSecondStepTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    flow_ = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    root_->presentViewController(flow_, false);
    clock_.advance(1s);
    // Set before the push, because the first code request goes out with this number as the page
    // loads.
    page_->setPhoneNumber("13700001234");
    page_->setPassword("abc12345");
    // Records whether the block ran before or after the link screen was presented.
    page_->setDidSucessBlock([this] {
      effects_.push_back(page_->presentedViewController() ? "didSucessBlock after presenting"
                                                          : "didSucessBlock");
    });
    flow_->pushViewController(page_, false);
    clock_.advance(1s);
    // By now exactly one request, the code request, has been sent.
    ASSERT_EQ(sent(), 1u);
    last().respond(200, "application/json", kRegisterCodeSent);
    // Waits for the countdown timer that a successful code answer starts.
    ASSERT_TRUE(waitFor([&] { return page_->countdown()->countDownTimer() != nullptr; }));
    // The loading has faded; the first tick has come.
    clock_.advance(1s);
    // Registered only after SetUp's own requests, so only sign-ins from the test body are
    // recorded.
    didLogin_ = fnd::NotificationCenter::defaultCenter().addObserver(
        kQLUserDidLoginNotification, nullptr, [this](const fnd::Notification&) { effects_.push_back("didlogin"); });
  }

  // A registration signs the parent in: that, the tips and the flow would stay for the next
  // test.
  void TearDown() override {
    qltest::clearScreenLeftovers();
    clock_.advance(1s);
    qltest::signOutWhoeverSignedIn();
    SimRequestTestFixture::TearDown();
  }

  void typeCode(const std::string& code) {
    if (!page_->verifyCodeTextField()->isFirstResponder()) ui::TouchDriver::tap(*page_->verifyCodeTextField());
    ui::TextInputDriver::typeText(code);
  }

  // Returns the text of the first shown overlay whose label has text, or an empty string when
  // there is none.
  std::string shownTip() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<ui::ViewController> root_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> flow_;
  std::shared_ptr<QLRegisterSecondStepViewController> page_ = std::make_shared<QLRegisterSecondStepViewController>();
  std::vector<std::string> effects_;
  fnd::ObserverToken didLogin_;
};

TEST_F(QLRegisterSecondStepTest, TheFirstCodeIsAskedForAsThePageLoads) {
  fnd::Json body = nlohmann::json::parse(transport_->exchanges().front()->body());
  // vqparam is left out of the comparison; every other key must match exactly.
  body.erase("vqparam");
  EXPECT_EQ(body, (fnd::Json{{"mobile", "13700001234"}, {"actionType", "register"}, {"userType", "parent"}}));
  EXPECT_EQ(page_->stepTipLabel()->text(), "输入验证码");
  EXPECT_EQ(page_->stepTipLabel()->frame(), (gfx::Rect{0, 75, 375, 30}));
  EXPECT_EQ(page_->sendTipLabel()->text(), "验证码已发到手机: 13700001234");
  // Caption bottom 105, + 12 tip (a line of 13 points: 16 high), + 20 field (48), + 15
  // button (45), + 10 send control.
  EXPECT_EQ(page_->sendTipLabel()->frame(), (gfx::Rect{0, 117, 375, 16}));
  EXPECT_EQ(page_->verifyCodeTextField()->frame(), (gfx::Rect{20, 153, 335, 48}));
  EXPECT_EQ(page_->registerButton()->frame(), (gfx::Rect{20, 216, 335, 45}));
  EXPECT_EQ(page_->sendVerifyCodeButton()->frame(), (gfx::Rect{0, 271, 375, 48}));
  // The title as it reads after SetUp's one-second tick.
  EXPECT_EQ(page_->sendVerifyCodeButton()->currentTitle(), "你将在58秒内收到验证码");
  // The hotline footer, 50 above the bottom; its Chinese line (16.8 high at 12 points) fits in
  // its label around the 12-point line it stands on.
  ASSERT_EQ(page_->footerView()->superview(), page_->view());
  // A top of 617 that sits 50 above the bottom puts the screen's bottom at 667; the footer itself
  // is 45 high.
  EXPECT_EQ(page_->footerView()->frame(), (gfx::Rect{0, 617, 375, 45}));
  auto tip = std::dynamic_pointer_cast<ui::Label>(page_->footerView()->subviews().front());
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->text(), "如有问题, 请拨打客服热线");
  EXPECT_EQ(tip->frame(), (gfx::Rect{0, -2.5, 375, 17}));
}

TEST_F(QLRegisterSecondStepTest, FourCharactersOfCodeEnableRegistering) {
  // Three characters keep the button off, and the fourth turns it on.
  typeCode("123");
  EXPECT_FALSE(page_->registerButton()->isEnabled());
  typeCode("4");
  EXPECT_TRUE(page_->registerButton()->isEnabled());
}

TEST_F(QLRegisterSecondStepTest, ARegistrationSignsInRunsTheBlockAndOpensTheLinkingThatFits) {
  struct Case {
    const char* name;
    bool pupilWithTheNumber;
    const char* event;
    const char* linkScreen;
  };
  const Case cases[] = {
      {"a pupil has the number", true, "me_register_connect", "QLAssociationTipViewController"},
      {"no pupil has it", false, "me_register_unconnect", "QLAssociationViewController"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From the second case on, the first case's link screen is closed first. The service then
    // reports that it wants a logout.
    if (page_->presentedViewController()) {
      page_->dismissViewController(false);
      clock_.advance(1s);
      EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
    }
    effects_.clear();
    page_->verifyCodeTextField()->setText("");
    // Cleared so that the code does not append to the previous case's code.
    typeCode("483920");
    ui::TouchDriver::tap(*page_->registerButton());
    fnd::Json body = nlohmann::json::parse(last().body());
    body.erase("vqparam");
    EXPECT_EQ(body, (fnd::Json{{"mobile", "13700001234"}, {"password", "abc12345"}, {"code", "483920"}}));
    // existStudent is the only field that differs between the cases, and it picks the event and
    // the link screen.
    fnd::Json user = {{"userID", "200001"}, {"token", "t-200001"}, {"mobile", "13700001234"},
                      {"existStudent", c.pupilWithTheNumber}, {"hasbindStudent", false}};
    last().respond(200, "application/json", fnd::Json{{"code", 99999}, {"data", user}}.dump());
    ASSERT_TRUE(waitFor([&] { return page_->presentedViewController() != nullptr; }));
    // The login notification comes first, and the block runs before anything is presented.
    EXPECT_EQ(effects_, (std::vector<std::string>{"didlogin", "didSucessBlock"}));
    auto signedIn = QLUserService::sharedUserService().user();
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->token(), "t-200001");
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(page_->presentedViewController());
    ASSERT_TRUE(presented);
    // The link screen is the root of the presented navigation controller.
    EXPECT_EQ(ql_classNameOf(presented->viewControllers().front().get()), c.linkScreen);
    EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, c.event);
    // The registration stays under it.
    EXPECT_EQ(flow_->topViewController(), page_);
  }
}

TEST_F(QLRegisterSecondStepTest, ARefusedRegistrationShowsWhyAndKeepsThePage) {
  typeCode("000000");
  ui::TouchDriver::tap(*page_->registerButton());
  // The server's own message is the text the tip must show.
  last().respond(200, "application/json", R"({"code":20104,"msg":"验证码错误"})");
  ASSERT_TRUE(waitFor([&] { return shownTip() == "验证码错误"; }));
  EXPECT_TRUE(effects_.empty());
  EXPECT_EQ(page_->presentedViewController(), nullptr);
  EXPECT_FALSE(QLUserService::sharedUserService().user());
  // The typed code stays so that the parent can correct it.
  EXPECT_EQ(page_->verifyCodeTextField()->text(), "000000");
  // The submit event is logged even though the registration failed.
  EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, "me_register_submit");
}

}  // namespace
