#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/QLRootViewController.h"
#include "core/services/QLRiskControlManager.h"
#include "core/services/QLUserService.h"
#include "features/web/QLProductDeatilVC.h"
#include "fnd/NotificationCenter.h"
#include "kit/QLNavigationController.h"
#include "kit/SimAlertView.h"
#include "tests/e2e/NextParentApp.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/TouchDriver.h"

namespace {

// How often the lesson below ticks, in milliseconds: often, so that a case sees many of its
// ticks in a fraction of a second.
constexpr int kTickMs = 20;
// Ticks in which her page, were it running, would have saved as often: the windows in which
// the case proves it does not.
constexpr int kWindowTicks = 10;

// The park's page of 口算能力提升计划 as a lesson that saves its progress every tick, as the
// service's lesson pages do (every second): at load it notes what its site held for it
// ("seen": its cookie and local storage), then each tick it tells the server its own name,
// what it saw and what its site holds now ("holds"), and saves its name and step in both;
// it ticks again once the server has answered.
constexpr const char* kLessonPath = "/learning/pages/plan.html";
constexpr const char* kProgressPath = "/learning/progress";
constexpr const char* kLessonPage = R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>口算能力提升计划</title></head>
<body style="font-family: sans-serif; padding: 16px"><h2>课程介绍</h2><p>每天十分钟，三十天练熟百以内加减法。</p>
<script>
var TICK = %TICK%;
var me = Math.random().toString(36).slice(2);
function held() { return document.cookie + '|' + localStorage.getItem('progress'); }
var seen = held();
var step = 0;
function save() {
  step += 1;
  var told = fetch('/learning/progress?page=' + me + '&step=' + step + '&seen=' + encodeURIComponent(seen) +
                   '&holds=' + encodeURIComponent(held()));
  document.cookie = 'progress=' + me + '-' + step + '; path=/; max-age=3600';
  localStorage.setItem('progress', me + '-' + step);
  told.finally(function () { setTimeout(save, TICK); });
}
save();
</script></body></html>)HTML";

// The lesson with its tick.
std::string lessonPage() {
  std::string page = kLessonPage;
  const std::string mark = "%TICK%";
  page.replace(page.find(mark), mark.size(), std::to_string(kTickMs));
  return page;
}

constexpr const char* kHerMobile = "13812345678";
constexpr const char* kZhangWei = "13712345678";

struct Row {
  ui::ScreenClass device;
  bool sheReturns;  // else 张伟 signs in
};

std::string nameOf(const Row& row) {
  return std::string(row.sheReturns ? "SheReturns" : "ZhangWeiSignsIn") +
         (row.device == ui::ScreenClass::iPad ? "OnIPad" : "OnPhone");
}

void PrintTo(const Row& row, std::ostream* out) { *out << nameOf(row); }

// One save a lesson page told the server of.
struct Save {
  std::string page;
  int step = 0;
  std::string seen;
  std::string holds;
};

// 李静 has the park's lesson open, saving every tick, when her sign-in expires: from her
// sign-out on, no request of her page reaches the server; the next page (张伟's, or hers as
// she comes back) sees and sends nothing of hers; at her own return the page loads again.
class WebPageAtTheExpiryTest : public qltest::NextParentApp, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    sim::Options options;
    options.device = GetParam().device;
    ASSERT_NO_FATAL_FAILURE(startSession(options));
    DemoServer& server = *session_->demoServer();
    server.handleResource(kLessonPath, [](const DemoResourceRequest&) {
      return DemoResource::bytes("text/html; charset=utf-8", lessonPage());
    });
    server.handleResource(kProgressPath, [this](const DemoResourceRequest& request) {
      auto field = [&](const char* key) {
        auto it = request.query.find(key);
        return it == request.query.end() ? std::string() : it->second;
      };
      std::unique_lock lock(mutex_);
      saves_.push_back({field("page"), std::atoi(field("step").c_str()), field("seen"), field("holds")});
      savesLetGo_.wait(lock, [this] { return !holdingSaves_; });
      return DemoResource::bytes("text/plain", "");
    });
    ASSERT_NO_FATAL_FAILURE(launchApp());
    ASSERT_TRUE(configurationArrived());
  }

  // A save held unanswered would hold the server's end.
  void TearDown() override {
    letTheSavesGo();
    NextParentApp::TearDown();
  }

  std::vector<Save> saves() const {
    std::lock_guard lock(mutex_);
    return saves_;
  }
  // From now on saves are answered only once let go, so a lesson page ticks no more; answers
  // how many had come.
  std::size_t holdTheSaves() {
    std::lock_guard lock(mutex_);
    holdingSaves_ = true;
    return saves_.size();
  }
  void letTheSavesGo() {
    {
      std::lock_guard lock(mutex_);
      holdingSaves_ = false;
    }
    savesLetGo_.notify_all();
  }
  std::shared_ptr<QLProductDeatilVC> lessonScreen() const {
    return std::dynamic_pointer_cast<QLProductDeatilVC>(root()->learningParkNavigationController()->topViewController());
  }
  void openTheLesson() {
    ASSERT_EQ(run("tap \"学习乐园\"\nwait 10s for \"口算能力提升计划\"\ntap \"口算能力提升计划\"\nadvance 1s\n"
                  "wait 60s for \"课程介绍\"\n"),
              "");
  }

  mutable std::mutex mutex_;
  std::condition_variable savesLetGo_;
  bool holdingSaves_ = false;
  std::vector<Save> saves_;
};

TEST_P(WebPageAtTheExpiryTest, HerPageStopsWithHerSignInAndLeavesNothingForTheNextPage) {
  const Row row = GetParam();
  ASSERT_NO_FATAL_FAILURE(openTheLesson());
  ASSERT_TRUE(waitWithTheClock([&] { return saves().size() >= 2; }));
  const std::string herPage = saves().back().page;
  const std::weak_ptr<QLProductDeatilVC> herScreen = lessonScreen();
  ASSERT_TRUE(herScreen.lock());

  // Her expiry while a save of hers waits for its answer: her next save follows the answer,
  // let go after her sign-out.
  std::optional<std::size_t> savesAtHerSignOut;
  auto signOut = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserDidLogoutNotification, nullptr, [&](const fnd::Notification&) { savesAtHerSignOut = saves().size(); });
  const std::size_t before = holdTheSaves();
  ASSERT_TRUE(waitWithTheClock([&] { return saves().size() > before; }));
  ASSERT_NO_FATAL_FAILURE(answerWithTheExpiry());
  ASSERT_TRUE(savesAtHerSignOut);
  letTheSavesGo();
  EXPECT_FALSE(QLUserService::sharedUserService().userAvailable());
  auto alert = QLRiskControlManager::shareManager().reloginAlert();
  ASSERT_TRUE(alert);
  // She reads the alert for as long as a page of hers still running would take to save a few
  // times more, after the sign-out's purge. (A page ticking elsewhere would count the window
  // better, but no page runs now: one made for it starts a web process, which costs more
  // than the window.)
  ASSERT_EQ(run("wait " + std::to_string(kWindowTicks * kTickMs) + "ms\n"), "");
  ui::TouchDriver::tap(*alert->buttons().at(0));
  ASSERT_EQ(run("advance 1s\n"), "");
  ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen(row.sheReturns ? kHerMobile : kZhangWei));

  if (row.sheReturns) {
    // Her screen is where she left it, and its page loads again.
    EXPECT_EQ(lessonScreen(), herScreen.lock());
    ASSERT_EQ(run("wait 60s for \"课程介绍\"\n"), "");
  } else {
    EXPECT_EQ(root()->learningParkNavigationController()->viewControllers().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(openTheLesson());
  }
  // Ticks of the next page, in which hers would have saved as often.
  ASSERT_TRUE(waitWithTheClock([&] {
    auto all = saves();
    return all.size() > *savesAtHerSignOut && all.back().step >= kWindowTicks;
  }));
  if (row.sheReturns) ASSERT_EQ(run("screenshot " + shot(nameOf(row) + "-lesson-again.png") + "\n"), "");

  const auto all = saves();
  const std::vector<Save> after(all.begin() + static_cast<long>(*savesAtHerSignOut), all.end());
  ASSERT_FALSE(after.empty());
  const std::string nextPage = after.front().page;
  EXPECT_NE(nextPage, herPage);
  int step = 0;
  for (const auto& save : after) {
    SCOPED_TRACE("save " + std::to_string(save.step) + " of page " + save.page);
    // Only the next page's, from its first on.
    EXPECT_EQ(save.page, nextPage);
    EXPECT_EQ(save.step, ++step);
    // It met nothing of hers at its first line of script, and holds only its own.
    EXPECT_EQ(save.seen, "|null");
    EXPECT_EQ(save.holds.find(herPage), std::string::npos) << save.holds;
  }
}

std::vector<Row> expiryRows() {
  std::vector<Row> rows;
  for (ui::ScreenClass device : {ui::ScreenClass::iPhone6, ui::ScreenClass::iPad}) {
    for (bool sheReturns : {false, true}) rows.push_back({device, sheReturns});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(EachNextParent, WebPageAtTheExpiryTest, ::testing::ValuesIn(expiryRows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return nameOf(info.param); });

}  // namespace
