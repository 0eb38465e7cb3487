#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLBaseModel.h"
#include "core/model/QLUser.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/services/QLUserService.h"
#include "core/util/QLBaseViewController.h"
#include "features/account/QLAssociateView.h"
#include "features/account/QLAssociationTipViewController.h"
#include "features/account/QLAssociationViewController.h"
#include "fnd/Clock.h"
#include "kit/QLAlertButtonItem.h"
#include "kit/QLAlertContainerView.h"
#include "kit/QLAlertView.h"
#include "kit/QLLine.h"
#include "kit/QLLineSpacingLabel.h"
#include "kit/QLNavigationController.h"
#include "kit/SimButton.h"
#include "kit/SimOverlay.h"
#include "tests/support/ScreenLeftovers.h"
#include "net/HttpTask.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using fnd::Json;

void associationExpectRect(const gfx::Rect& actual, const gfx::Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.001) << what;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.001) << what;
  EXPECT_NEAR(actual.size.width, expected.size.width, 0.001) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 0.001) << what;
}

// The app's root with one tab: a plain screen in its stack, what the link screens present
// over and close back to.
class AssociationTestRoot : public QLRootTabBarController {
 public:
  std::shared_ptr<QLNavigationController> childActivityNavigationController() override { return children; }
  std::shared_ptr<QLNavigationController> classNewsNavigationController() override { return nullptr; }
  std::shared_ptr<QLNavigationController> studyAnalyticsNavigationController() override { return nullptr; }
  std::shared_ptr<QLNavigationController> learningParkNavigationController() override { return nullptr; }
  std::shared_ptr<QLNavigationController> mineNavigationController() override { return nullptr; }
  bool isShowLearningPark() override { return false; }
  void resetViewControllers() override {}

  std::shared_ptr<QLBaseViewController> home = std::make_shared<QLBaseViewController>();
  std::shared_ptr<QLNavigationController> children = std::make_shared<QLNavigationController>(home);
};

// An unlinked parent signed in, the root on screen, requests on the recording transport.
class QLAssociationTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    root_->setViewControllers({root_->children});
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    ASSERT_TRUE(QLUserService::sharedUserService().userWantLogin(QLBaseModel::modelWithJson<QLUser>(
        Json::parse(R"({"userID":"100285","mobile":"13712345678","token":"t-1","hasbindStudent":false})"))));
  }

  // The prompts stay shown for the process until a link succeeds, so the ones a test leaves
  // are told here (their blocks record into heard_, which still lives); then the screen's
  // alerts, presentations and tips go.
  void TearDown() override {
    QLAssociateView::associteSuccessNotification();
    qltest::clearScreenLeftovers();
    clock_.advance(1s);
    SimRequestTestFixture::TearDown();
  }

  // The account flow of a registration with the offer on top, as the registration leaves it.
  std::shared_ptr<QLAssociationTipViewController> presentOffer() {
    auto offer = std::make_shared<QLAssociationTipViewController>();
    flow_ = std::make_shared<QLNavigationController>(offer);
    root_->presentViewController(flow_, false);
    clock_.advance(1s);
    return offer;
  }

  // "关联其他账号" on the offer: the form it presents, or null.
  std::shared_ptr<QLAssociationViewController> openFormFromOffer(QLAssociationTipViewController& offer) {
    ui::TouchDriver::tap(*offer.associateButton());
    clock_.advance(1s);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(flow_->presentedViewController());
    if (!stack) return nullptr;
    return std::dynamic_pointer_cast<QLAssociationViewController>(stack->topViewController());
  }

  // The form in a stack of its own over what the parent sees.
  std::shared_ptr<QLAssociationViewController> presentForm() {
    auto form = std::make_shared<QLAssociationViewController>();
    auto stack = std::make_shared<QLNavigationController>(form);
    root_->presentViewController(stack, false);
    clock_.advance(1s);
    return form;
  }

  void typeInto(const std::shared_ptr<QLTextField>& field, const std::string& text) {
    if (!field->isFirstResponder()) ui::TouchDriver::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ui::TextInputDriver::typeText(text);
  }

  Json lastBody() {
    Json body = Json::parse(last().body());
    body.erase("vqparam");
    return body;
  }

  // Answers the last request and runs until the screen took the reply (an alert or a tip
  // shows); with `settle`, lets the alert come in and the loading fade out.
  void answerAndSettle(const std::string& body, bool settle = true) {
    last().respond(200, "application/json", body);
    ASSERT_TRUE(waitFor([] { return QLAssociationTest::shownAlert() || !QLAssociationTest::shownTip().empty(); }));
    tipOnReply_ = shownTip();
    if (!settle) return;
    clock_.advance(500ms);
    EXPECT_FALSE(loadingShown());
  }

  static bool loadingShown() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (!overlay->label() || overlay->label()->text().empty()) return true;
    }
    return false;
  }

  static std::string shownTip() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }

  // The app alert box on screen, or null.
  static std::shared_ptr<QLAlertView> shownAlert() {
    auto container = QLAlertContainerView::currentAlertView();
    if (!container || !container->isVisible()) return nullptr;
    return std::dynamic_pointer_cast<QLAlertView>(container->delegate());
  }

  static std::string alertMessage(const QLAlertView& alert) {
    auto label = std::dynamic_pointer_cast<ui::Label>(alert.contentView());
    return label ? label->text() : "";
  }

  std::vector<std::string> eventIds() const {
    std::vector<std::string> ids;
    auto records = analytics::AnalyticsClient::shared().records();
    for (std::size_t i = eventsBefore_; i < records.size(); ++i) ids.push_back(records[i].id);
    return ids;
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<AssociationTestRoot> root_ = std::make_shared<AssociationTestRoot>();
  std::shared_ptr<QLNavigationController> flow_;
  std::size_t eventsBefore_ = 0;
  std::string tipOnReply_;
  // What the prompts' blocks heard.
  std::vector<std::string> heard_;
};

// On the 375-point screen: the header, its line one pixel (0.5 pt) at 64, then the tip 28
// below it, the 48-point fields, the button and the tip under it.
TEST_F(QLAssociationTest, TheFormsLayout) {
  auto form = presentForm();
  EXPECT_EQ(form->title(), "关联账号");
  EXPECT_TRUE(form->navigationController()->navigationBar()->isHidden());
  EXPECT_TRUE(form->backButton()->isHidden());
  EXPECT_EQ(form->closeButton()->currentTitle(), "关闭");
  associationExpectRect(form->closeButton()->frame(), {0, 28, 45, 30}, "close");
  EXPECT_EQ(form->titleLabel()->text(), "关联账号");
  EXPECT_EQ(form->titleLabel()->frame().origin.y, 32);
  EXPECT_EQ(form->titleLabel()->frame().size.width, 375);
  associationExpectRect(form->lineView()->frame(), {0, 64, 375, 0.5}, "line");
  // The 16-point tip is one Latin line high at least (ceil(1.193 × 16) = 20).
  associationExpectRect(form->tipLabel()->frame(), {0, 92.5, 375, 20}, "tip");
  associationExpectRect(form->phoneTextField()->frame(), {20, 139.5, 335, 48}, "number");
  associationExpectRect(form->pwdTextField()->frame(), {20, 197.5, 335, 48}, "password");
  associationExpectRect(form->associateButton()->frame(), {20, 260.5, 335, 45}, "button");
  associationExpectRect(form->forgetPwdTipLabel()->frame(), {0, 318.5, 375, 17}, "forgot tip");
  EXPECT_EQ(form->forgetPwdTipLabel()->text(), "如果忘记了密码，请到学生端重置");
}

TEST_F(QLAssociationTest, TheFormsButtonNeedsAMobileNumberAndAnyPassword) {
  struct Case {
    const char* name;
    const char* mobile;
    const char* password;
    bool enabled;
  };
  const Case cases[] = {
      {"one character", "13987650001", "a", true},
      {"no password", "13987650001", "", false},
      {"ten digits", "1398765000", "zixuan2016", false},
      {"starts with 2", "23987650001", "zixuan2016", false},
  };
  auto form = presentForm();
  EXPECT_FALSE(form->associateButton()->isEnabled());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->phoneTextField()->setText("");
    form->pwdTextField()->setText("");
    typeInto(form->phoneTextField(), c.mobile);
    typeInto(form->pwdTextField(), c.password);
    if (std::string(c.password).empty()) {
      // Typing and deleting one character re-checks the empty field.
      typeInto(form->pwdTextField(), "x");
      ui::TextInputDriver::deleteBackward();
    }
    EXPECT_EQ(form->associateButton()->isEnabled(), c.enabled);
  }
}

TEST_F(QLAssociationTest, TheFormsFieldsStopAtElevenAndSixteen) {
  auto form = presentForm();
  typeInto(form->phoneTextField(), "139876500019");
  EXPECT_EQ(form->phoneTextField()->text(), "13987650001");
  ui::TextInputDriver::deleteBackward();
  EXPECT_EQ(form->phoneTextField()->text(), "1398765000");
  typeInto(form->pwdTextField(), "abcdefghijklmnopq");
  EXPECT_EQ(form->pwdTextField()->text(), "abcdefghijklmnop");
}

TEST_F(QLAssociationTest, AFormRefusalShowsTheServersTextAndKeepsTheForm) {
  auto form = presentForm();
  typeInto(form->phoneTextField(), "13987650001");
  typeInto(form->pwdTextField(), "wrong");
  eventsBefore_ = analytics::AnalyticsClient::shared().records().size();
  ui::TouchDriver::tap(*form->associateButton());
  EXPECT_EQ(lastBody(), Json::parse(R"({"mobile":"13987650001","password":"wrong","type":0})"));
  EXPECT_TRUE(loadingShown());
  ASSERT_NO_FATAL_FAILURE(answerAndSettle(R"({"code":20108,"msg":"学生账号或密码错误"})"));
  // The form sends no event of its own beside the request's.
  EXPECT_EQ(eventIds(), (std::vector<std::string>{"me_connect_submit"}));
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "");
  EXPECT_EQ(alertMessage(*alert), "学生账号或密码错误");
  ASSERT_EQ(alert->buttons().size(), 1u);
  EXPECT_EQ(alert->buttons()[0]->title(), "确定");
  ui::TouchDriver::tap(*alert->buttons()[0]);
  clock_.advance(1s);
  EXPECT_FALSE(shownAlert());
  EXPECT_EQ(root_->presentedViewController(), form->navigationController());
  EXPECT_EQ(form->pwdTextField()->text(), "wrong");
  EXPECT_TRUE(form->associateButton()->isEnabled());
  EXPECT_FALSE(QLUserService::sharedUserService().user()->hasAssociate());
}

TEST_F(QLAssociationTest, TheOffersLayout) {
  auto offer = presentOffer();
  EXPECT_EQ(offer->title(), "关联账号");
  EXPECT_TRUE(flow_->navigationBar()->isHidden());
  associationExpectRect(offer->tipImageView()->frame(), {61.5, 96, 252, 210}, "picture");
  EXPECT_TRUE(offer->tipImageView()->image());
  associationExpectRect(offer->tipLabel()->frame(), {61.5, 339, 252, 92}, "tip");
  EXPECT_EQ(offer->tipLabel()->text(),
            "此手机号已经注册学生账号。\n关联此账号可以随时了解到孩子的学习状态，是否关联此账号？");
  // Each button (375 − 63) / 2 = 156 wide, 21 from the edges and from each other.
  associationExpectRect(offer->associateButton()->frame(), {21, 453, 156, 45}, "other account");
  associationExpectRect(offer->confirmButton()->frame(), {198, 453, 156, 45}, "yes");
  EXPECT_EQ(offer->associateButton()->currentTitle(), "关联其他账号");
  EXPECT_EQ(offer->confirmButton()->currentTitle(), "是");
}

// On the 320 × 480 screen the buttons would end at 498: picture, tip and buttons rise 30
// points, so the buttons end 12 above the bottom and the picture stays under the header.
TEST_F(QLAssociationTest, OnA480PointScreenTheOffersButtonsShowWhole) {
  ui::Screen::setMain(ui::ScreenClass::iPhone4);
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  auto offer = std::make_shared<QLAssociationTipViewController>();
  window->setRootViewController(std::make_shared<QLNavigationController>(offer));
  window->makeKeyAndVisible();
  clock_.advance(1s);
  associationExpectRect(offer->tipImageView()->frame(), {34, 66, 252, 210}, "picture");
  associationExpectRect(offer->tipLabel()->frame(), {34, 309, 252, 92}, "tip");
  associationExpectRect(offer->associateButton()->frame(), {21, 423, 128.5, 45}, "other account");
  associationExpectRect(offer->confirmButton()->frame(), {170.5, 423, 128.5, 45}, "yes");
}

TEST_F(QLAssociationTest, TheOffersRefusalsAreCountedByTheirEndingAndAlwaysShown) {
  struct Case {
    const char* message;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"学生账号不存在", {"me_connect", "me_connect_submit", "me_connect_account_unfind"}},
      {"学生账号或密码错误", {"me_connect", "me_connect_submit", "me_connect_account_wrong"}},
      {"该学生账号已关联", {"me_connect", "me_connect_submit", "me_connect_connected"}},
      {"已关联的账号不存在", {"me_connect", "me_connect_submit", "me_connect_account_unfind"}},
      // Texts holding one ending inside and ending in another: only the ending counts.
      {"账号不存在或密码错误", {"me_connect", "me_connect_submit", "me_connect_account_wrong"}},
      {"密码错误：该学生账号已关联", {"me_connect", "me_connect_submit", "me_connect_connected"}},
      {"服务器繁忙，请稍后重试", {"me_connect", "me_connect_submit"}},
  };
  auto offer = presentOffer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    eventsBefore_ = analytics::AnalyticsClient::shared().records().size();
    ui::TouchDriver::tap(*offer->confirmButton());
    EXPECT_EQ(lastBody(), Json::parse(R"({"mobile":"13712345678","password":"","type":1})"));
    ASSERT_NO_FATAL_FAILURE(answerAndSettle(Json{{"code", 20107}, {"msg", c.message}}.dump()));
    EXPECT_EQ(eventIds(), c.events);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alertMessage(*alert), c.message);
    ui::TouchDriver::tap(*alert->buttons()[0]);
    clock_.advance(1s);
    EXPECT_EQ(flow_->topViewController(), offer);
  }
}

TEST_F(QLAssociationTest, ALinkClosesEveryPresentedScreenInOneStepAndTellsEveryPrompt) {
  auto offer = presentOffer();
  QLAssociateView::showInView(root_->home->view(), [&] { heard_.push_back("children"); });
  auto elsewhere = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
  QLAssociateView::showInView(elsewhere, [&] { heard_.push_back("feed"); });
  auto form = openFormFromOffer(*offer);
  ASSERT_TRUE(form);
  typeInto(form->phoneTextField(), "13987650001");
  typeInto(form->pwdTextField(), "zixuan2016");
  ui::TouchDriver::tap(*form->associateButton());
  ASSERT_NO_FATAL_FAILURE(answerAndSettle(R"({"code":99999,"data":{"userID":"100285","hasbindStudent":true}})", false));
  EXPECT_EQ(heard_, (std::vector<std::string>{"children", "feed"}));
  EXPECT_EQ(QLAssociateView::shownCount(), 0u);
  for (const auto& subview : root_->home->view()->subviews()) {
    EXPECT_FALSE(std::dynamic_pointer_cast<QLAssociateView>(subview));
  }
  EXPECT_EQ(tipOnReply_, "账号关联成功");
  // The offer's stack went out of sight at once; the form slides away on its own.
  EXPECT_FALSE(offer->view()->window());
  EXPECT_TRUE(form->view()->window());
  clock_.advance(1s);
  EXPECT_EQ(root_->presentedViewController(), nullptr);
  EXPECT_FALSE(form->view()->window());
  EXPECT_TRUE(QLUserService::sharedUserService().user()->hasAssociate());
  EXPECT_FALSE(QLUserService::sharedUserService().user()->hasSameMobileChild());
}

TEST_F(QLAssociationTest, YesLinksTheOwnNumbersPupilAndClosesTheFlow) {
  auto offer = presentOffer();
  ui::TouchDriver::tap(*offer->confirmButton());
  ASSERT_NO_FATAL_FAILURE(answerAndSettle(R"({"code":99999,"data":null})"));
  EXPECT_EQ(tipOnReply_, "账号关联成功");
  clock_.advance(1s);
  EXPECT_EQ(root_->presentedViewController(), nullptr);
  EXPECT_TRUE(QLUserService::sharedUserService().user()->hasSameMobileChild());
}

TEST_F(QLAssociationTest, ClosingAFormOpenedByTheOfferReturnsToTheRoot) {
  auto offer = presentOffer();
  auto form = openFormFromOffer(*offer);
  ASSERT_TRUE(form);
  ui::TouchDriver::tap(*form->closeButton());
  clock_.advance(1s);
  EXPECT_EQ(root_->presentedViewController(), nullptr);
  EXPECT_EQ(transport_->exchanges().size(), 0u);
  EXPECT_FALSE(QLUserService::sharedUserService().user()->hasAssociate());
}

// The prompt on the 375 × 667 screen over a host of the screen's size: the 120 × 60 icon
// 114 down, the two 16-point Chinese lines (22.4 each, 9 apart: 53.8, rounded up) 113
// under it, the button 42 under them.
TEST_F(QLAssociationTest, ThePromptsLayout) {
  auto host = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
  QLAssociateView::showInView(host, nullptr);
  ASSERT_EQ(host->subviews().size(), 1u);
  auto panel = std::dynamic_pointer_cast<QLAssociateView>(host->subviews()[0]);
  ASSERT_TRUE(panel);
  associationExpectRect(panel->frame(), {0, 64, 375, 667}, "panel");
  EXPECT_EQ(panel->autoresizingMask(), ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  associationExpectRect(panel->iconView()->frame(), {127.5, 114, 120, 60}, "icon");
  associationExpectRect(panel->tipLabel()->frame(), {0, 287, 375, 54}, "tip");
  EXPECT_EQ(panel->tipLabel()->text(), "暂未关联学生账号。\n关联学生账号随时了解到孩子的学习状态。");
  associationExpectRect(panel->associateButton()->frame(), {21, 383, 333, 45}, "button");
  EXPECT_EQ(panel->associateButton()->currentTitle(), "关联学生账号");
}

TEST_F(QLAssociationTest, APromptShownTwiceInOneHostKeepsTheFirstPanelAndBlock) {
  auto host = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
  host->addSubview(std::make_shared<ui::View>());
  QLAssociateView::showInView(host, [&] { heard_.push_back("first"); });
  QLAssociateView::showInView(host, [&] { heard_.push_back("second"); });
  EXPECT_EQ(host->subviews().size(), 2u);
  EXPECT_EQ(QLAssociateView::shownCount(), 1u);
  QLAssociateView::associteSuccessNotification();
  EXPECT_EQ(heard_, (std::vector<std::string>{"first"}));
  EXPECT_EQ(host->subviews().size(), 1u);
  // A success with no panel shown changes nothing; a new show starts a new list.
  QLAssociateView::associteSuccessNotification();
  EXPECT_EQ(heard_.size(), 1u);
  QLAssociateView::showInView(host, [&] { heard_.push_back("again"); });
  EXPECT_EQ(host->subviews().size(), 2u);
}

TEST_F(QLAssociationTest, APromptWhoseHostIsGoneStillRunsItsBlock) {
  int ran = 0;
  {
    auto host = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
    QLAssociateView::showInView(host, [&] { ++ran; });
    host->subviews()[0]->removeFromSuperview();
  }
  QLAssociateView::associteSuccessNotification();
  EXPECT_EQ(ran, 1);
}

// A prompt whose screen is gone goes with her sign-out, unrun: the next parent's link runs
// none of it. A prompt still shown is its screen's to take away.
TEST_F(QLAssociationTest, ASignOutDropsUnrunThePromptsWhoseHostIsGone) {
  // The list is the process's: prompts an earlier test left go with a sign-out when their
  // host is gone, and stay when it is still held.
  auto& users = QLUserService::sharedUserService();
  ASSERT_TRUE(users.userWantLogout());
  const std::size_t before = QLAssociateView::shownCount();
  ASSERT_TRUE(users.userWantLogin(QLBaseModel::modelWithJson<QLUser>(
      Json::parse(R"({"userID":"100285","mobile":"13712345678","token":"t-1","hasbindStudent":false})"))));
  auto kept = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
  QLAssociateView::showInView(kept, [&] { heard_.push_back("shown"); });
  {
    auto gone = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
    QLAssociateView::showInView(gone, [&] { heard_.push_back("host gone"); });
  }
  ASSERT_EQ(QLAssociateView::shownCount(), before + 2);

  ASSERT_TRUE(users.userWantLogout());
  EXPECT_EQ(QLAssociateView::shownCount(), before + 1);
  EXPECT_EQ(kept->subviews().size(), 1u);
  EXPECT_EQ(heard_, std::vector<std::string>{});

  ASSERT_TRUE(users.userWantLogin(QLBaseModel::modelWithJson<QLUser>(
      Json::parse(R"({"userID":"100284","mobile":"13812345678","token":"t-2","hasbindStudent":false})"))));
  QLAssociateView::associteSuccessNotification();
  EXPECT_EQ(heard_, (std::vector<std::string>{"shown"}));
  EXPECT_TRUE(kept->subviews().empty());
}

TEST_F(QLAssociationTest, ThePromptsButtonPresentsTheFormOverWhatTheParentSees) {
  QLAssociateView::showInView(root_->home->view(), nullptr);
  auto panel = std::dynamic_pointer_cast<QLAssociateView>(root_->home->view()->subviews().back());
  ASSERT_TRUE(panel);
  EXPECT_EQ(ui::TouchDriver::tap(*panel->associateButton()), panel->associateButton());
  clock_.advance(1s);
  auto stack = std::dynamic_pointer_cast<QLNavigationController>(root_->presentedViewController());
  ASSERT_TRUE(stack);
  EXPECT_TRUE(std::dynamic_pointer_cast<QLAssociationViewController>(stack->topViewController()));
}

}  // namespace
