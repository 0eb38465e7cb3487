/*
 * Drives the first registration page by taps and typed text, reached through the start screen's
 * "免费注册". The tests check the server checks the page sends, the button's state, the hand-off to
 * the second page, and the layout on three screen classes. SetUp builds the window, the root, the
 * presented flow and the start screen, and notes where the analytics log stood. TearDown ends
 * requests still pending so that they cannot leak into the next test. Check requests are picked
 * out of the recording transport by their URL path.
 */
#include "features/account/QLRegisterFirstStepViewController.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsClient.h"
#include "core/net/SimRequestTestFixture.h"
#include "features/account/QLRegisterSecondStepViewController.h"
#include "features/account/QLStartLoginViewController.h"
#include "fnd/Clock.h"
#include "kit/SimOverlay.h"
#include "tests/support/RequestsOnTheirWay.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextInputDriver.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// The first registration page, opened by "免费注册" of a start screen presented over a plain
// root; requests go to the recording transport.
class QLRegisterFirstStepTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // The analytics records belong to the whole process, so this test's events are counted from
    // this index.
    eventsBefore_ = analytics::AnalyticsClient::shared().records().size();
    // Set before the window and the pages exist, so that everything made afterwards, including the
    // page's layout, measures this screen.
    ui::Screen::setMain(screenClass());
    // Made for the screen class under test, so it covers the whole screen.
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    // Counts calls of the success block, which the flow hands down from the start screen to each
    // page it opens.
    start_->setDidSucessBlock([this] { ++signedIn_; });
    flow_ = std::make_shared<ui::NavigationController>(start_);
    root_->presentViewController(flow_, false);
    // The manual clock is moved on so that the presentation, and later the push after the tap,
    // have finished before the next step.
    clock_.advance(1s);
    ui::TouchDriver::tap(*start_->registerButton());
    clock_.advance(1s);
    // The page must be the flow's top after the register tap. Otherwise the test stops here.
    page_ = std::dynamic_pointer_cast<QLRegisterFirstStepViewController>(flow_->topViewController());
    ASSERT_TRUE(page_);
  }

  // The code request of the page "Next" opens is still on its way: it would count as the
  // same one when the next test of the process asks for that number's code.
  void TearDown() override {
    qltest::endRequestsOnTheirWay(*transport_);
    SimRequestTestFixture::TearDown();
  }

  // The layout suite overrides this so that the same SetUp runs on other screens.
  virtual ui::ScreenClass screenClass() const { return ui::ScreenClass::iPhone6; }

  void typeInto(const std::shared_ptr<QLTextField>& field, const std::string& text) {
    // The field is tapped only when it is not yet focused, so a second call on the same field
    // keeps appending.
    if (!field->isFirstResponder()) ui::TouchDriver::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ui::TextInputDriver::typeText(text);
  }

  // The mobile numbers of the check requests sent so far.
  std::vector<std::string> checkedNumbers() {
    std::vector<std::string> numbers;
    for (const auto& exchange : transport_->exchanges()) {
      const std::string& url = exchange->url();
      if (url.find("/parent/user/check-mobile?") == std::string::npos) continue;
      const std::size_t at = url.find("mobile=");
      // Takes the eleven characters after "mobile=", whose length is 7.
      numbers.push_back(url.substr(at + 7, 11));
    }
    return numbers;
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::size_t eventsBefore_ = 0;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ui::ViewController> root_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<QLStartLoginViewController> start_ = std::make_shared<QLStartLoginViewController>();
  std::shared_ptr<ui::NavigationController> flow_;
  std::shared_ptr<QLRegisterFirstStepViewController> page_;
  int signedIn_ = 0;
};

TEST_F(QLRegisterFirstStepTest, EachEditThatLeavesAValidNumberChecksItAndPasswordEditsDoNot) {
  // Ten digits are not yet a valid number, so nothing is sent.
  typeInto(page_->phoneTextField(), "1370000123");
  EXPECT_TRUE(checkedNumbers().empty());
  ui::TextInputDriver::typeText("4");
  EXPECT_EQ(checkedNumbers(), (std::vector<std::string>{"13700001234"}));
  // The twelfth digit is refused: no edit, no check.
  ui::TextInputDriver::typeText("5");
  EXPECT_EQ(page_->phoneTextField()->text(), "13700001234");
  EXPECT_EQ(checkedNumbers().size(), 1u);
  // Deleting leaves ten digits, which is not a valid number, so no check goes out.
  ui::TextInputDriver::deleteBackward();
  EXPECT_EQ(checkedNumbers().size(), 1u);
  ui::TextInputDriver::typeText("5");
  EXPECT_EQ(checkedNumbers(), (std::vector<std::string>{"13700001234", "13700001235"}));

  // Password edits never send a check, even while the phone field holds a valid number.
  typeInto(page_->pwdTextField(), "abc12345");
  ui::TextInputDriver::deleteBackward();
  EXPECT_EQ(checkedNumbers().size(), 2u);
}

TEST_F(QLRegisterFirstStepTest, ARefusedNumberShowsTheServersTextAndHoldsNothingBack) {
  typeInto(page_->phoneTextField(), "13812345678");
  // The refusal answers the one check sent so far.
  last().respond(200, "application/json", R"({"code":20101,"msg":"该手机号已注册"})");
  ASSERT_TRUE(waitFor([&] {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && overlay->label()->text() == "该手机号已注册") return true;
    }
    return false;
  }));
  // The tip takes the touches until it has gone.
  clock_.advance(3s);
  // Six characters next to the refused number still enable the button: the refusal holds nothing
  // back.
  typeInto(page_->pwdTextField(), "abc123");
  EXPECT_TRUE(page_->nextButton()->isEnabled());
}

TEST_F(QLRegisterFirstStepTest, NextNeedsAMobileNumberAndSixCharactersAndCarriesThemOn) {
  struct Case {
    const char* name;
    const char* mobile;
    const char* password;
    bool enabled;
  };
  const Case cases[] = {
      {"ten digits", "1370000123", "abc12345", false},
      {"five characters", "13700001234", "abc12", false},
      {"starts with 2", "23700001234", "abc123", false},
      {"six characters", "13700001234", "abc123", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared directly so that each case types into empty fields.
    page_->phoneTextField()->setText("");
    page_->pwdTextField()->setText("");
    typeInto(page_->phoneTextField(), c.mobile);
    typeInto(page_->pwdTextField(), c.password);
    EXPECT_EQ(page_->nextButton()->isEnabled(), c.enabled);
  }
  // The password field stops at sixteen characters.
  typeInto(page_->pwdTextField(), "4567890abcdefghij");
  EXPECT_EQ(page_->pwdTextField()->text(), "abc1234567890abc");

  // Tapped with the last case's number and the sixteen-character password.
  ui::TouchDriver::tap(*page_->nextButton());
  clock_.advance(1s);
  auto second = std::dynamic_pointer_cast<QLRegisterSecondStepViewController>(flow_->topViewController());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->phoneNumber(), "13700001234");
  EXPECT_EQ(second->password(), "abc1234567890abc");
  ASSERT_TRUE(second->didSucessBlock());
  // Calling the handed-on block bumps signedIn_, which shows it is the block set on the start
  // screen.
  second->didSucessBlock()();
  EXPECT_EQ(signedIn_, 1);
  // This test's events: the records are the process's.
  auto records = analytics::AnalyticsClient::shared().records();
  std::vector<std::string> ids;
  for (std::size_t i = eventsBefore_; i < records.size(); ++i) {
    // Only registration events count, in order: the start screen's tap, then this page's "Next".
    if (records[i].id.starts_with("me_register")) ids.push_back(records[i].id);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"me_register", "me_register_step1"}));
}

// One screen class and the frames its three controls must have.
struct RegisterLayoutCase {
  ui::ScreenClass screenClass;
  const char* name;
  gfx::Rect phone;
  gfx::Rect password;
  gfx::Rect next;
};

class QLRegisterFirstStepLayoutTest : public QLRegisterFirstStepTest,
                                      public ::testing::WithParamInterface<RegisterLayoutCase> {
 protected:
  ui::ScreenClass screenClass() const override { return GetParam().screenClass; }
};

// The caption ends at 122; the fields come 10 under it on a 480-point phone, 42 elsewhere.
TEST_P(QLRegisterFirstStepLayoutTest, FieldsSitUnderTheCaption) {
  EXPECT_EQ(page_->stepTipLabel()->text(), "填写注册信息");
  EXPECT_EQ(page_->phoneTextField()->frame(), GetParam().phone);
  EXPECT_EQ(page_->pwdTextField()->frame(), GetParam().password);
  EXPECT_EQ(page_->nextButton()->frame(), GetParam().next);
}

// Worked for iPhone6: phone at 122 + 42 = 164, password at 164 + 48 + 10 = 222, button at 222 + 48
// + 30 = 300. On iPhone4 the same steps give 132, 190 and 268. Each width is the screen width
// minus 40 (280, 335, 728), centred so that the left edge is 20.
INSTANTIATE_TEST_SUITE_P(
    ScreenClasses, QLRegisterFirstStepLayoutTest,
    ::testing::Values(RegisterLayoutCase{ui::ScreenClass::iPhone4, "iPhone4", {20, 132, 280, 48},
                                         {20, 190, 280, 48}, {20, 268, 280, 45}},
                      RegisterLayoutCase{ui::ScreenClass::iPhone6, "iPhone6", {20, 164, 335, 48},
                                         {20, 222, 335, 48}, {20, 300, 335, 45}},
                      RegisterLayoutCase{ui::ScreenClass::iPad, "iPad", {20, 164, 728, 48},
                                         {20, 222, 728, 48}, {20, 300, 728, 45}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
