/*
 * Tests version checks against a recording transport with a manual wall clock. Each test counts
 * the version requests sent, answers them with canned bodies, then inspects the alert and the URLs
 * handed to the system. The cases cover the hourly throttle, the in-flight guard against a reply
 * of code 10005, the alert's buttons for each payload type, one alert at a time, and the scheme
 * filter. The held alert and the in-flight flag belong to the process, so each test leaves its
 * last check answered and its alert dismissed.
 */
#include "core/services/QLCheckUpdate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/net/SimRequestTestFixture.h"
#include "fnd/Clock.h"
#include "fnd/UserDefaults.h"
#include "kit/SimAlertView.h"
#include "kit/SimOverlay.h"
#include "net/HttpTask.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace {

// A fixed start for the manual clock makes the stored time checked at the end exact.
constexpr double kCheckUpdateStart = 1767225600.0;

// Version checks on the recording transport, with the wall clock in the test's hands and a
// window for the update alert.
class QLCheckUpdateTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    // The update alert and the tip need a key window to show in.
    window_->makeKeyAndVisible();
  }

  std::size_t versionRequests() const {
    std::size_t count = 0;
    for (const auto& exchange : transport_->exchanges()) {
      // Counts only version requests; exchanges on other paths, such as /parent/x, are skipped.
      if (exchange->url().find("/parent/app/version?") != std::string::npos) ++count;
    }
    return count;
  }

  // Answers the request of `task` with `body` and runs what the reply brings.
  void answer(const SimRequest::Task& task, const std::string& body) {
    ASSERT_TRUE(task);
    last().respond(200, "application/json", body);
    // The task must finish before the main loop runs, so that showUpdate and the reply hooks see
    // the reply.
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    fnd::RunLoop::main().runUntilIdle();
  }

  void forceAndAnswer(const std::string& data) {
    // Forced, so each case asks whatever the hour throttle says; the case's data is spliced into a
    // success envelope.
    ASSERT_NO_FATAL_FAILURE(answer(QLCheckUpdate::checkUpdateForce(true), R"({"code": 99999, "msg": "success", "data": )" + data + "}"));
  }

  // The text of the tip shown now; empty when none.
  static std::string shownTip() {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }

  static std::vector<std::string> buttonTitles(const SimAlertView& alert) {
    std::vector<std::string> titles;
    for (const auto& button : alert.buttons()) titles.push_back(button->currentTitle());
    return titles;
  }

  // A member initializer, so the manual clock is in place before SetUp and before any check reads
  // the wall time.
  fnd::ManualClock& clock_ = fnd::useManualClock(kCheckUpdateStart);
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
};

TEST_F(QLCheckUpdateTest, AskingIsThrottledToOnceAnHourUnlessForcedAndFailuresAskAgain) {
  struct Step {
    const char* name;
    double advance;
    bool force;
    const char* answer;  // null: the check sends nothing
  };
  // A type of 0 succeeds without an alert, so these steps test only the timing.
  const char* ok = R"({"code": 99999, "msg": "success", "data": {"type": 0}})";
  // Trace with cumulative seconds: 0 asks and stores 0; 600 is within the hour; the forced check
  // at 660 asks and stores 660; 4259 is 3599 on; 4260 is exactly 3600 on, so it asks but fails;
  // 4261 fails too; 4262 succeeds and stores 4262; 4263 is quiet.
  const Step steps[] = {
      {"first ever", 0, false, ok},
      {"ten minutes on", 600, false, nullptr},
      {"forced within the hour", 60, true, ok},
      {"just under an hour after the forced one", 3599, false, nullptr},
      {"an hour after it, failing", 1, false, R"({"code": 30001, "msg": "x"})"},
      {"a failure keeps the old time", 1, false, "not json"},
      {"and again", 1, false, ok},
      {"then quiet", 1, false, nullptr},
  };
  std::size_t expected = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    clock_.advance(fnd::Seconds(step.advance));
    auto task = QLCheckUpdate::checkUpdateForce(step.force);
    if (step.answer) ++expected;
    ASSERT_EQ(versionRequests(), expected);
    // A throttled check or one refused by the in-flight guard returns null.
    EXPECT_EQ(task != nullptr, step.answer != nullptr);
    if (step.answer) answer(task, step.answer);
  }
  // The time of the last success: start + 600 + 60 + 3599 + 1 + 1 + 1.
  EXPECT_DOUBLE_EQ(fnd::UserDefaults::standard().doubleValue(kQLCheckVersionLastTimeKey),
                   kCheckUpdateStart + 4262);
}

TEST_F(QLCheckUpdateTest, AForcedCheckWhileOneWaitsForItsReplySendsNothing) {
  auto task = QLCheckUpdate::checkUpdateForce(true);
  // Refused by the in-flight flag even though forced.
  EXPECT_FALSE(QLCheckUpdate::checkUpdateForce(true));
  EXPECT_EQ(versionRequests(), 1u);
  // The version path itself says the version is unusable: its own hook asks for a forced
  // check, which must not go out again and again, neither at once nor once the tip is gone.
  ASSERT_NO_FATAL_FAILURE(answer(task, R"({"code": 10005, "msg": "请更新"})"));
  EXPECT_EQ(shownTip(), "当前版本不可用，需要更新至最新版本");
  // Twenty seconds on the tip has gone, and the request count shows its going brought no check.
  clock_.advance(fnd::Seconds(20));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(shownTip(), "");
  EXPECT_EQ(versionRequests(), 1u);
  // With the first reply handled the flag is clear, so a forced check asks again.
  auto again = QLCheckUpdate::checkUpdateForce(true);
  EXPECT_TRUE(again);
  EXPECT_EQ(versionRequests(), 2u);
  // Answered here: a check still waiting would keep the next test's checks from asking.
  ASSERT_NO_FATAL_FAILURE(answer(again, R"({"code": 99999, "msg": "success", "data": {"type": 0}})"));
}

TEST_F(QLCheckUpdateTest, AnUnusableVersionOnAnotherPathForcesOneCheckAtOnce) {
  // This unforced first check stores the time, so within the hour only a forced check can ask.
  ASSERT_NO_FATAL_FAILURE(answer(QLCheckUpdate::checkUpdateForce(false), R"({"code": 99999, "data": {"type": 0}})"));
  ASSERT_EQ(versionRequests(), 1u);
  // Within the hour: only the forced check asks.
  clock_.advance(fnd::Seconds(10));
  // A reply of code 10005 on another path starts the forced version check.
  ASSERT_NO_FATAL_FAILURE(answer(QLCommonRequest::requestPathQueryParam("/parent/x", std::nullopt, nullptr, nullptr, nullptr),
                                 R"({"code": 10005, "msg": "请更新"})"));
  EXPECT_EQ(shownTip(), "当前版本不可用，需要更新至最新版本");
  ASSERT_EQ(versionRequests(), 2u);
  // The newest exchange is the version check, sent after the /parent/x reply.
  EXPECT_NE(last().url().find("/parent/app/version?"), std::string::npos);
  // Nothing more when the tip goes.
  clock_.advance(fnd::Seconds(20));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(versionRequests(), 2u);
  // Answered here: a check still waiting would keep the next test's checks from asking.
  answerAndLand(last(), [](net::FakeTransport::Exchange& check) {
    check.respond(200, "application/json", R"({"code": 99999, "data": {"type": 0}})");
  });
}

TEST_F(QLCheckUpdateTest, TheAlertOffersOrDemandsTheUpdateAndOnlyUpdatingOpensTheAddress) {
  struct Case {
    const char* name;
    const char* data;
    std::vector<std::string> buttons;  // empty: no alert
    int tapped;
    bool opens;
  };
  // Expectations: non-object payloads, a missing or non-positive type, or an empty address show
  // nothing. 1e19 and 2^64 - 1 count as the largest integer and so offer, while -1e19 counts as
  // the smallest and shows nothing. 2.7 and the text "2" count as 2 and require. 2^32 + 2 offers,
  // so it is not cut down to 2.
  const Case cases[] = {
      {"offered, later", R"({"type": 1, "downloadUrl": "https://d.example/a", "newFeature": "新功能"})",
       {"以后再说", "立即更新"}, 0, false},
      {"offered, now", R"({"type": 1, "downloadUrl": "https://d.example/a", "newFeature": "新功能"})",
       {"以后再说", "立即更新"}, 1, true},
      {"other positive type offers", R"({"type": 7, "downloadUrl": "https://d.example/a"})",
       {"以后再说", "立即更新"}, 1, true},
      {"required", R"({"type": 2, "downloadUrl": "https://d.example/a", "newFeature": "新功能"})",
       {"立即更新"}, 0, true},
      {"no update", R"({"type": 0, "downloadUrl": "https://d.example/a"})", {}, 0, false},
      {"no type", R"({"downloadUrl": "https://d.example/a"})", {}, 0, false},
      {"no address", R"({"type": 2, "downloadUrl": ""})", {}, 0, false},
      {"no payload", "null", {}, 0, false},
      // Types out of the integer range count at its nearest bound.
      {"type 1e19 offers", R"({"type": 1e19, "downloadUrl": "https://d.example/a"})", {"以后再说", "立即更新"}, 0, false},
      {"type 2^64 - 1 offers", R"({"type": 18446744073709551615, "downloadUrl": "https://d.example/a"})",
       {"以后再说", "立即更新"}, 0, false},
      {"type -1e19 is no update", R"({"type": -1e19, "downloadUrl": "https://d.example/a"})", {}, 0, false},
      {"type 2.7 requires", R"({"type": 2.7, "downloadUrl": "https://d.example/a"})", {"立即更新"}, 0, true},
      {"type as text requires", R"({"type": "2", "downloadUrl": "https://d.example/a"})", {"立即更新"}, 0, true},
      {"type 2^32 + 2 offers", R"({"type": 4294967298, "downloadUrl": "https://d.example/a"})",
       {"以后再说", "立即更新"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The application's list is shared by the process, so the check is relative to the size before
    // the case.
    const std::size_t opened = ui::Application::shared().openedURLs().size();
    ASSERT_NO_FATAL_FAILURE(forceAndAnswer(c.data));
    auto alert = QLCheckUpdate::updateAlert();
    if (c.buttons.empty()) {
      EXPECT_FALSE(alert);
      continue;
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleLabel()->text(), "更新日志");
    EXPECT_EQ(buttonTitles(*alert), c.buttons);
    // In a required alert, index 0 is the update button, which is why tapping it opens the
    // address.
    alert->didClickOnBtn(c.tapped);
    // The alert is cleared within the tap, before the run loop runs.
    EXPECT_FALSE(QLCheckUpdate::updateAlert());
    fnd::RunLoop::main().runUntilIdle();
    const auto& urls = ui::Application::shared().openedURLs();
    // Read after runUntilIdle, so an open posted to the main loop is counted.
    ASSERT_EQ(urls.size(), opened + (c.opens ? 1 : 0));
    if (c.opens) EXPECT_EQ(urls.back(), "https://d.example/a");
  }
}

TEST_F(QLCheckUpdateTest, ASecondOfferWhileTheAlertShowsAddsNoAlert) {
  ASSERT_NO_FATAL_FAILURE(forceAndAnswer(R"({"type": 1, "downloadUrl": "https://d.example/a", "newFeature": "一"})"));
  auto first = QLCheckUpdate::updateAlert();
  ASSERT_TRUE(first);
  // A required payload with another address and message leaves the first alert and its message in
  // place.
  ASSERT_NO_FATAL_FAILURE(forceAndAnswer(R"({"type": 2, "downloadUrl": "https://d.example/b", "newFeature": "二"})"));
  EXPECT_EQ(QLCheckUpdate::updateAlert(), first);
  EXPECT_EQ(first->messageLabel()->text(), "一");
  // The alert is the process's one: left up, it would stand in the next test's way.
  first->didClickOnBtn(0);
  EXPECT_FALSE(QLCheckUpdate::updateAlert());
}

TEST_F(QLCheckUpdateTest, OnlyWebAndStoreAddressesAreHandedToTheSystem) {
  // Only http, https and itms-apps pass, in any letter case; text without a scheme and empty text
  // fail.
  const std::pair<const char*, bool> cases[] = {
      {"https://d.example/a", true},  {"http://d.example/a", true},
      {"itms-apps://itunes.example/app/id1", true}, {"HTTPS://d.example/a", true},
      {"tel:10086", false},           {"file:///etc/passwd", false},
      {"javascript:alert(1)", false}, {"quillor://open/behavior", false},
      {"d.example/a", false},         {"", false},
  };
  for (const auto& [url, openable] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(QLCheckUpdate::isOpenableUpdateURL(url), openable);
  }
}

}  // namespace
