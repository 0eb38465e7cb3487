/*
 * Runs the sign-in page end to end. Each test opens the start screen in a navigation flow
 * presented over a tabless root and taps through to this page. It then drives the page with
 * simulated touches and typing, while requests land on a recording transport and time moves only
 * when the manual clock is advanced. The tests cover enabling the submit button, the typing
 * limits, Return, putting the keyboard away by pulling, the success and failure paths, a sign-in
 * that cannot be saved, the forgotten-password event and the keyboard offset for each screen
 * class.
 */
#include "features/account/QLLoginViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>

#include "analytics/AnalyticsClient.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/portal/QLRootTabBarController.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociateView.h"
#include "features/account/QLStartLoginViewController.h"
#include "fnd/AtomicFile.h"
#include "fnd/Clock.h"
#include "kit/SimButton.h"
#include "kit/SimOverlay.h"
#include "ui/Label.h"
#include "net/HttpTask.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "tests/support/TablessRoot.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// The sign-in page pushed from the start screen, in a flow presented over the app's root,
// with its requests on the recording transport.
class QLLoginViewControllerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // The screen class is set before open, so the page lays out on, and its keyboard check reads,
    // the class that a subclass picks.
    ui::Screen::setMain(screenClass());
    open();
  }

  // A sign-in, the tips and the flow a test leaves would stay for the next test.
  void TearDown() override {
    qltest::clearScreenLeftovers();
    clock_.advance(1s);
    qltest::signOutWhoeverSignedIn();
    SimRequestTestFixture::TearDown();
  }

  virtual ui::ScreenClass screenClass() const { return ui::ScreenClass::iPhone6; }

  void open() {
    // The root is registered as the app root, so the page's success path reaches root_ and its
    // onReset hook.
    QLRootTabBarController::setAppRoot(root_);
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    auto start = std::make_shared<QLStartLoginViewController>();
    // The block is set on the start screen. Its entry showing up in effects_ after a sign-in on
    // this page is how the tests see it handed on.
    start->setDidSucessBlock([this] { effects_.push_back("didSucessBlock"); });
    flow_ = std::make_shared<ui::NavigationController>(start);
    // The flow is presented without animation. Seconds are advanced after the presentation and
    // after the push, so both finish before the page is read.
    root_->presentViewController(flow_, false);
    clock_.advance(1s);
    start->didClickLoginButton();
    clock_.advance(1s);
    // A failing ASSERT here returns only from open, leaving page_ null for the test that follows.
    page_ = std::dynamic_pointer_cast<QLLoginViewController>(flow_->topViewController());
    ASSERT_TRUE(page_);
    // The hook is set after open's own steps, so only resets caused by the test are recorded.
    root_->onReset = [this] { effects_.push_back("resetViewControllers"); };
  }

  void typeInto(const std::shared_ptr<QLTextField>& field, const std::string& text) {
    // The field is tapped only when it lacks focus, so typing into a focused field continues where
    // it left off.
    if (!field->isFirstResponder()) ui::TouchDriver::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ui::TextInputDriver::typeText(text);
  }

  void fill(const std::string& mobile, const std::string& password) {
    typeInto(page_->phoneTextField(), mobile);
    typeInto(page_->pwdTextField(), password);
  }

  // The request paths sent so far, without the server and the query.
  std::vector<std::string> sentPaths() {
    std::vector<std::string> paths;
    for (const auto& exchange : transport_->exchanges()) {
      // Each URL is taken to start with kServer. Stripping that, and anything from '?' on, leaves
      // paths such as "/parent/user/login".
      std::string url = exchange->url().substr(std::string(kServer).size());
      paths.push_back(url.substr(0, url.find('?')));
    }
    return paths;
  }

  std::string shownTip() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      // The first overlay with non-empty label text wins; an empty result means no tip is shown.
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }

  // The manual clock means animations and delayed work move only through clock_.advance.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<qltest::TablessRoot> root_ = std::make_shared<qltest::TablessRoot>();
  std::shared_ptr<ui::NavigationController> flow_;
  std::shared_ptr<QLLoginViewController> page_;
  std::vector<std::string> effects_;
};

TEST_F(QLLoginViewControllerTest, SubmitNeedsAMobileNumberAndSixCharacters) {
  struct Case {
    const char* name;
    const char* mobile;
    const char* password;
    bool enabled;
  };
  // Each case clears both fields and then types both before the button is read. A masked number
  // passes, while ten digits or a leading 2 do not.
  const Case cases[] = {
      {"ten digits", "1381234567", "quillor123", false},
      {"five characters", "13812345678", "abcde", false},
      {"six characters", "13812345678", "abcdef", true},
      {"masked number", "138****5678", "abcdef", true},
      {"empty password", "13812345678", "", false},
      {"starts with 2", "23812345678", "abcdef", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page_->phoneTextField()->setText("");
    page_->pwdTextField()->setText("");
    fill(c.mobile, c.password);
    EXPECT_EQ(page_->loginButton()->isEnabled(), c.enabled);
  }
}

TEST_F(QLLoginViewControllerTest, TypingStopsAtTheLimitsButDeletingAndPastingBelowThemDoNot) {
  // Twelve digits are typed. The twelfth is refused because the field already holds 11.
  typeInto(page_->phoneTextField(), "138123456789");
  EXPECT_EQ(page_->phoneTextField()->text(), "13812345678");
  ui::TextInputDriver::deleteBackward();
  EXPECT_EQ(page_->phoneTextField()->text(), "1381234567");
  // A paste below the limit is taken whole, even past it.
  page_->phoneTextField()->insertText("999");
  EXPECT_EQ(page_->phoneTextField()->text(), "1381234567999");
  ui::TextInputDriver::deleteBackward(3);

  // Twenty-one letters are typed, and the twenty-first is stopped by the limit of 20.
  typeInto(page_->pwdTextField(), "abcdefghijklmnopqrstu");
  EXPECT_EQ(page_->pwdTextField()->text(), "abcdefghijklmnopqrst");
  ui::TextInputDriver::deleteBackward();
  EXPECT_EQ(page_->pwdTextField()->text(), "abcdefghijklmnopqrs");
}

TEST_F(QLLoginViewControllerTest, ReturnWithTheButtonDisabledKeepsTheKeyboard) {
  // A three-character password leaves the button off.
  fill("13812345678", "abc");
  ASSERT_FALSE(page_->loginButton()->isEnabled());
  ui::TextInputDriver::pressReturn();
  EXPECT_TRUE(page_->pwdTextField()->isFirstResponder());
  EXPECT_EQ(transport_->exchanges().size(), 0u);

  // Three more characters make six, so the button turns on, and Return sends exactly one sign-in
  // and ends editing.
  typeInto(page_->pwdTextField(), "def");
  ui::TextInputDriver::pressReturn();
  EXPECT_EQ(sentPaths(), (std::vector<std::string>{"/parent/user/login"}));
  EXPECT_FALSE(page_->pwdTextField()->isFirstResponder());
}

TEST_F(QLLoginViewControllerTest, PullingThePageDownPutsTheKeyboardAwayPushingItUpDoesNot) {
  typeInto(page_->phoneTextField(), "138");
  // Moving the finger up pushes the content up and raises the offset, which keeps the keyboard.
  ui::TouchDriver::drag({187, 600}, {187, 450});
  clock_.advance(1s);
  EXPECT_TRUE(page_->phoneTextField()->isFirstResponder());
  // Moving the finger down lowers the offset below the last one, which ends editing but leaves the
  // text.
  ui::TouchDriver::drag({187, 450}, {187, 600});
  clock_.advance(1s);
  EXPECT_FALSE(page_->phoneTextField()->isFirstResponder());
  EXPECT_EQ(page_->phoneTextField()->text(), "138");
}

TEST_F(QLLoginViewControllerTest, SuccessRunsTheFlowsBlockThenTipsRebuildsFetchesAndCloses) {
  struct Case {
    const char* name;
    const char* user;
    std::vector<std::string> effects;
    bool linked;
    std::vector<std::string> sent;  // from the sign-in on
  };
  const Case cases[] = {
      {"unlinked", R"({"userID":"1","token":"t-1","hasbindStudent":false})",
       {"didSucessBlock", "resetViewControllers"}, false, {"/parent/user/login", "/parent/app/config"}},
      // The first case's parent is still signed in: her sign-in is ended on the server too.
      {"linked", R"({"userID":"2","token":"t-2","hasbindStudent":true})", {"didSucessBlock", "prompt"}, true,
       {"/parent/user/login", "/parent/user/logout", "/parent/app/config"}},
  };
  // A tab's link prompt goes only when the parent who signs in has a linked child.
  auto tab = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
  // The cases run in order and share state: the second starts with the first parent still signed
  // in.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The prompt is put back on the tab each round. Its callback records "prompt", and the linked
    // case expects that entry in place of the reset.
    QLAssociateView::showInView(tab, [this] { effects_.push_back("prompt"); });
    // The first case's dismissal leaves the flow unpresented, so the second case reopens it.
    if (flow_->presentingViewController() == nullptr) open();
    effects_.clear();
    const std::size_t before = transport_->exchanges().size();
    fill("13812345678", "quillor123");
    ui::TouchDriver::tap(*page_->loginButton());
    // Exactly one new exchange is expected: the sign-in itself.
    ASSERT_EQ(transport_->exchanges().size(), before + 1);
    auto body = nlohmann::json::parse(last().body());
    EXPECT_EQ(body.at("mobile"), "13812345678");
    EXPECT_EQ(body.at("password"), "quillor123");
    // The reply's data carries the user, and hasbindStudent decides which branch of the success
    // path runs.
    last().respond(200, "application/json",
                   std::string(R"({"code":99999,"data":)") + c.user + "}");
    // The reply is handled asynchronously, so the test waits for the first effect before reading
    // any.
    ASSERT_TRUE(waitFor([&] { return !effects_.empty(); }));
    EXPECT_EQ(effects_, c.effects);
    EXPECT_EQ(tab->subviews().empty(), c.linked);
    EXPECT_EQ(shownTip(), "登录成功");
    const auto paths = sentPaths();
    // Only the paths sent since this case began are compared.
    EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(before), paths.end()), c.sent);
    clock_.advance(1s);
    // A second later the dismissal has finished and nothing is presented over the root.
    EXPECT_EQ(root_->presentedViewController(), nullptr);
  }
}

TEST_F(QLLoginViewControllerTest, FailureShowsTheServersTextAndKeepsThePage) {
  fill("13812345678", "wrongpass");
  ui::TouchDriver::tap(*page_->loginButton());
  // This is an error reply, and the tip must show the server's msg text as given.
  last().respond(200, "application/json", R"({"code":20103,"msg":"密码错误"})");
  ASSERT_TRUE(waitFor([&] { return shownTip() == "密码错误"; }));
  EXPECT_TRUE(effects_.empty());
  EXPECT_EQ(page_->phoneTextField()->text(), "13812345678");
  EXPECT_EQ(page_->pwdTextField()->text(), "wrongpass");
  EXPECT_EQ(flow_->topViewController(), page_);
  EXPECT_FALSE(QLUserService::sharedUserService().user());
}

// A full disk: the parent's sign-in cannot be kept for the next start, so it is no success.
TEST_F(QLLoginViewControllerTest, ASignInThatCannotBeSavedShowsTheFailureAndKeepsThePage) {
  fill("13812345678", "quillor123");
  ui::TouchDriver::tap(*page_->loginButton());
  // Atomic writes fail with ENOSPC only while the reply is handled. The fault is removed right
  // after the wait, before any assertion can end the test.
  fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path&) -> fnd::OptionalError {
    return fnd::Error{fnd::kAtomicFileErrorDomain, ENOSPC, "No space left on device", fnd::Json::object()};
  });
  last().respond(200, "application/json", R"({"code":99999,"data":{"userID":"1","token":"t-1"}})");
  const bool tipped = waitFor([&] { return !shownTip().empty(); });
  fnd::setAtomicWriteFaultForTesting(nullptr);
  ASSERT_TRUE(tipped);
  // Saving fails, so the generic data-error text shows instead of the success tip.
  EXPECT_EQ(shownTip(), "数据出错,请稍后重试");
  EXPECT_TRUE(effects_.empty());
  EXPECT_EQ(flow_->topViewController(), page_);
  clock_.advance(1s);
  // The flow is still presented a second later, because nothing dismissed it.
  EXPECT_EQ(root_->presentedViewController(), flow_);
}

TEST_F(QLLoginViewControllerTest, TheForgotPasswordButtonSendsItsEvent) {
  ui::TouchDriver::tap(*page_->forgetPwdButton());
  auto records = analytics::AnalyticsClient::shared().records();
  ASSERT_FALSE(records.empty());
  // The check is on the event's record id as sent, not on the constant's name.
  EXPECT_EQ(records.back().id, "me_forget_pwd_step1");
}

struct LoginKeyboardCase {
  ui::ScreenClass screenClass;
  const char* name;
  double offset;
};

// This reuses the fixture with the screen class taken from the parameter, so SetUp opens the page
// on that screen.
class QLLoginKeyboardTest : public QLLoginViewControllerTest,
                            public ::testing::WithParamInterface<LoginKeyboardCase> {
 protected:
  ui::ScreenClass screenClass() const override { return GetParam().screenClass; }
};

TEST_P(QLLoginKeyboardTest, ContentMovesUpOnlyOnTheSmallestPhone) {
  // Focusing the number field and then the password field must each give the case's offset.
  ui::TouchDriver::tap(*page_->phoneTextField());
  clock_.advance(1s);
  EXPECT_EQ(page_->contentView()->contentOffset().y, GetParam().offset);
  ui::TouchDriver::tap(*page_->pwdTextField());
  clock_.advance(1s);
  EXPECT_EQ(page_->contentView()->contentOffset().y, GetParam().offset);
  // Resigning must leave the offset at 0 on every screen class.
  page_->pwdTextField()->resignFirstResponder();
  clock_.advance(1s);
  EXPECT_EQ(page_->contentView()->contentOffset().y, 0);
}

// Each instantiated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(ScreenClasses, QLLoginKeyboardTest,
                         ::testing::Values(LoginKeyboardCase{ui::ScreenClass::iPhone4, "iPhone4", 110},
                                           LoginKeyboardCase{ui::ScreenClass::iPhone5, "iPhone5", 0},
                                           LoginKeyboardCase{ui::ScreenClass::iPad, "iPad", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
