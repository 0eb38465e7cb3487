#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/QLRootViewController.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "features/child/QLChildActivityManager.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/park/QLLearningParkViewController.h"
#include "features/study/QLClassReportViewController.h"
#include "fnd/UserDefaults.h"
#include "fnd/Url.h"
#include "net/Transport.h"
#include "tests/e2e/CountingTransport.h"
#include "tests/e2e/NextParentApp.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"
#include "ui/Button.h"
#include "ui/TouchDriver.h"

namespace {

enum class NextParentTab { ChildStudy, ChildBehaviour, Feed, Study, Park, Mine, Settings };
enum class HisData { Slow, Failing };

struct NextParentCase {
  NextParentTab tab;
  HisData data;
};

const char* nameOf(NextParentTab tab) {
  switch (tab) {
    case NextParentTab::ChildStudy: return "ChildStudy";
    case NextParentTab::ChildBehaviour: return "ChildBehaviour";
    case NextParentTab::Feed: return "Feed";
    case NextParentTab::Study: return "Study";
    case NextParentTab::Park: return "Park";
    case NextParentTab::Mine: return "Mine";
    case NextParentTab::Settings: return "Settings";
  }
  return "?";
}

void PrintTo(const NextParentCase& c, std::ostream* out) {
  *out << nameOf(c.tab) << (c.data == HisData::Slow ? "Slow" : "Failing");
}

constexpr const char* kStudyRecordPath = "/parent/children/get-study-record";
constexpr const char* kBehaviourPath = "/parent/children/get-behaviour-record";
constexpr const char* kFeedPath = "/parent/fragment/get-list";
constexpr const char* kReportPath = "/parent/xueqing/get-study-status";
constexpr const char* kParkPath = "/parent/learning-center/index";
constexpr const char* kUserInfoPath = "/parent/user/get-user-info";

using qltest::kHerAvatar;
using qltest::kHerTexts;
// What the learning park offered her; the demo offers him the same once his reply is in.
const std::vector<std::string> kHerParkTexts = {"口算能力提升计划", "家长会员服务"};

// 李静, her data loaded on one tab, signs out; 张伟 (no child linked) signs in while that
// tab's data is slow or failing, and what she asked last is answered only after his sign-in
// and his own replies. Nothing of hers may show on any screen or stay in his stored
// preferences, before his replies come or after.
class NextParentTest : public qltest::NextParentApp, public ::testing::WithParamInterface<NextParentCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startSession());
    SimRequest::setTransport(transport_);
    ASSERT_NO_FATAL_FAILURE(launchApp());
    ASSERT_TRUE(configurationArrived());
  }
  void TearDown() override {
    transport_->releaseHeld();
    EndToEndApp::TearDown();
    SimRequest::setTransport(nullptr);
  }

  std::vector<std::string> pathsOf(NextParentTab tab) const {
    switch (tab) {
      case NextParentTab::ChildStudy:
      case NextParentTab::ChildBehaviour: return {kStudyRecordPath, kBehaviourPath};
      case NextParentTab::Feed: return {kFeedPath};
      case NextParentTab::Study: return {kReportPath};
      case NextParentTab::Park: return {kParkPath};
      case NextParentTab::Mine:
      case NextParentTab::Settings: return {kUserInfoPath};
    }
    return {};
  }

  // Shows her data on the tab.
  void walkHerTab(NextParentTab tab) {
    switch (tab) {
      case NextParentTab::ChildStudy:
        ASSERT_EQ(run("tap \"孩子\"\nwait 20s for \"20以内进位加法\"\n"), "");
        break;
      case NextParentTab::ChildBehaviour:
        ASSERT_EQ(run("tap \"孩子\"\nwait 20s for \"20以内进位加法\"\ndrag 340 400 40 400\nadvance 1s\n"
                      "wait 20s for \"积极发言\"\n"),
                  "");
        break;
      case NextParentTab::Feed:
        ASSERT_EQ(run("tap \"动态\"\nwait 20s for \"口算接力赛\"\n"), "");
        break;
      case NextParentTab::Study:
        ASSERT_EQ(run("tap \"学情\"\nwait 20s for \"已学知识点\"\nadvance 2s\nexpect \"三年级\"\n"), "");
        break;
      case NextParentTab::Park:
        ASSERT_EQ(run("tap \"学习乐园\"\nwait 20s for \"口算能力提升计划\"\n"), "");
        break;
      case NextParentTab::Mine:
        ASSERT_EQ(run("tap \"我的\"\nwait 20s for \"李静\"\n"), "");
        break;
      case NextParentTab::Settings:
        ASSERT_EQ(run("tap \"我的\"\nwait 20s for \"李静\"\ntap \"设置\"\nadvance 1s\nexpect \"13812345678\"\n"), "");
        break;
    }
  }

  // Her tab asks again, now that the fault is on: her time range on the children tab, a
  // refresh elsewhere; the mine tab asks at every appearance, so she goes to 设置 and back, or
  // back and to 设置 again.
  void askAgainAsHer(NextParentTab tab) {
    switch (tab) {
      case NextParentTab::ChildStudy:
      case NextParentTab::ChildBehaviour: {
        auto button = rootOf<QLChildActivityViewController>(root()->childActivityNavigationController())->dateButton();
        ui::TouchDriver::tap(*button);
        ASSERT_EQ(run("advance 1s\ntap \"近7日\"\nadvance 1s\n"), "");
        break;
      }
      case NextParentTab::Feed:
        rootOf<QLFeedStatusViewController>(root()->classNewsNavigationController())->refreshFeedList();
        break;
      case NextParentTab::Study:
        rootOf<QLClassReportViewController>(root()->studyAnalyticsNavigationController())
            ->requestKnowledgeDetailWithGradeId(3);
        break;
      case NextParentTab::Park:
        rootOf<QLLearningParkViewController>(root()->learningParkNavigationController())->requestLearningParkData();
        break;
      case NextParentTab::Mine:
        ASSERT_EQ(run("tap \"设置\"\nadvance 1s\nback\nadvance 1s\nexpect \"设置\"\n"), "");
        break;
      case NextParentTab::Settings:
        ASSERT_EQ(run("back\nadvance 1s\ntap \"设置\"\nadvance 1s\nexpect \"13812345678\"\n"), "");
        break;
    }
  }

  // Her tab asks once more, after her failure was shown: on the children tab both lists again
  // (her range stays chosen), elsewhere as before.
  void askLateAsHer(NextParentTab tab) {
    switch (tab) {
      case NextParentTab::ChildStudy:
      case NextParentTab::ChildBehaviour:
        rootOf<QLChildActivityViewController>(root()->childActivityNavigationController())->reloadChildBehaviourAndRecord();
        break;
      default:
        ASSERT_NO_FATAL_FAILURE(askAgainAsHer(tab));
        break;
    }
  }

  void signOutThroughSettings(NextParentTab tab) {
    if (tab != NextParentTab::Settings) {
      ASSERT_EQ(run("tap \"我的\"\nadvance 1s\n"), "");
      // The tip of her failing reply, or her menu's rows coming in as 设置 is tapped, can take
      // the tap: tap again once a tip has faded, for as long as 设置 has not opened.
      auto mine = root()->mineNavigationController();
      const auto settingsOpen = [&] { return mine->viewControllers().size() > 1; };
      for (int tap = 0; tap < 5 && !settingsOpen(); ++tap) {
        if (run("tap \"设置\"\nadvance 1s\n").empty() && settingsOpen()) break;
        ASSERT_EQ(run("wait 300ms\nadvance 3s\n"), "");
      }
      ASSERT_TRUE(settingsOpen());
    }
    ASSERT_EQ(run("tap \"退出当前的账号\"\nadvance 1s\nexpect \"确认要退出吗？\"\ntap \"确认\"\n"
                  "wait 30s for \"免费注册\"\nadvance 1s\n"),
              "");
  }

  // His own look at the tab: he sees his prompt, his park, his header, his settings.
  void openHisTab(NextParentTab tab) {
    switch (tab) {
      case NextParentTab::ChildStudy:
        ASSERT_EQ(run("tap \"孩子\"\nadvance 1s\nexpect \"暂未关联学生账号。\"\n"), "");
        break;
      case NextParentTab::ChildBehaviour:
        ASSERT_EQ(run("tap \"孩子\"\nadvance 1s\nexpect \"暂未关联学生账号。\"\n"), "");
        break;
      case NextParentTab::Feed:
        ASSERT_EQ(run("tap \"动态\"\nadvance 1s\nexpect \"暂未关联学生账号。\"\n"), "");
        break;
      case NextParentTab::Study:
        ASSERT_EQ(run("tap \"学情\"\nadvance 1s\nexpect \"暂未关联学生账号。\"\n"), "");
        break;
      case NextParentTab::Park:
        ASSERT_EQ(run("tap \"学习乐园\"\nadvance 1s\n"), "");
        break;
      case NextParentTab::Mine:
        ASSERT_EQ(run("tap \"我的\"\nadvance 1s\nexpect \"张伟\"\n"), "");
        break;
      case NextParentTab::Settings:
        ASSERT_EQ(run("tap \"我的\"\nadvance 1s\nexpect \"张伟\"\ntap \"设置\"\nadvance 1s\nexpect \"13712345678\"\n"),
                  "");
        break;
    }
  }

  // Past every reply the app waits for. A reply too big to be read on the transport's thread
  // is read on the global queue first: one more round through the server lets it land too.
  bool waitPastEveryReply() {
    if (!waitWithTheClock([&] { return transport_->everyReplyIn(); })) return false;
    const auto answered = sendOneRoundThroughTheServer();
    return waitWithTheClock([&] { return *answered; }) && run("advance 2s\n").empty();
  }

  // No text of hers in any view, no picture from her avatar's address.
  void expectNothingOfHers(const std::vector<std::string>& texts, const std::string& when) {
    SCOPED_TRACE(when);
    const EveryView every = lookAtEveryView();
    expectNoneShown(every.dump, texts);
    for (const auto& address : every.pictures) EXPECT_EQ(address.find(kHerAvatar), std::string::npos) << address;
  }

  // His stored user is his, and his per-user values are his own (none chosen yet): his
  // children's lists would reach back thirty days, not the seven she chose.
  void expectHisPreferences() {
    EXPECT_EQ(QLChildActivityManager::shareManager()->timeType(), 30u);
    auto& defaults = fnd::UserDefaults::standard();
    EXPECT_EQ(defaults.object(kQLUserStorageDefaultsKey), (fnd::Json{{"activityTimeType", 0}, {"reportGradeId", 0}}));
    const fnd::Json user = defaults.object(kQLUserDefaultsKey);
    EXPECT_EQ(user.value("userName", ""), "张伟");
    EXPECT_EQ(user.value("mobile", ""), "13712345678");
    EXPECT_NE(user.value("headPhoto", "").find("avatars/100285.png"), std::string::npos) << user.dump();
    std::ifstream file(defaults.file());
    const std::string stored{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const char* hers : {"李静", "100284", "13812345678", "王小雨", kHerAvatar}) {
      EXPECT_EQ(stored.find(hers), std::string::npos) << hers << " in " << stored;
    }
  }

  std::shared_ptr<qltest::CountingTransport> transport_ = std::make_shared<qltest::CountingTransport>(net::defaultTransport());
};

TEST_P(NextParentTest, NothingOfHersReachesHisScreensOrHisPreferences) {
  const NextParentCase c = GetParam();
  ASSERT_NO_FATAL_FAILURE(walkHerTab(c.tab));
  const std::string herToken = QLUserService::sharedUserService().user()->token();
  DemoServer& server = *session_->demoServer();
  // Slow: the replies to what she and then he ask are held until his first look at his tab.
  if (c.data == HisData::Slow) transport_->holdReplies(pathsOf(c.tab));
  if (c.data == HisData::Failing) {
    for (const auto& path : pathsOf(c.tab)) server.setFault(path, DemoFault::code(10000));
  }
  ASSERT_NO_FATAL_FAILURE(askAgainAsHer(c.tab));
  if (c.data == HisData::Failing) {
    // Her failure's tip fades before she walks to the sign-out.
    ASSERT_TRUE(waitWithTheClock([&] { return transport_->everyReplyIn(); }));
    ASSERT_EQ(run("advance 3s\n"), "");
    // What she asks from now on fails too, but only after his sign-in.
    transport_->holdReplies(pathsOf(c.tab));
    ASSERT_NO_FATAL_FAILURE(askLateAsHer(c.tab));
  }
  // The server does not hear of her sign-out: her sign-in stays good there, and what she asked
  // for comes back with her data.
  server.setFault("/parent/user/logout", DemoFault::drop());
  ASSERT_NO_FATAL_FAILURE(signOutThroughSettings(c.tab));
  // His own failures come as they would.
  if (c.data == HisData::Failing) transport_->stopHolding();
  ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen("13712345678"));
  transport_->markSignIn();
  ASSERT_NO_FATAL_FAILURE(openHisTab(c.tab));

  // Until his own park reply has come, whatever the park shows is what she was offered.
  const auto hers = [&](bool hisParkIn) {
    std::vector<std::string> texts = kHerTexts;
    if (!hisParkIn || c.data == HisData::Failing) texts.insert(texts.end(), kHerParkTexts.begin(), kHerParkTexts.end());
    return texts;
  };
  expectNothingOfHers(hers(transport_->everyReplyIn(kParkPath)), "before his slow replies");
  const std::string row = std::string(nameOf(c.tab)) + (c.data == HisData::Slow ? "-slow" : "-failing");
  ASSERT_EQ(run("screenshot " + shot(row + "-first-look.png") + "\n"), "");

  // His replies first, then her late ones over what his show: the latest hers could come.
  const std::string hisToken = QLUserService::sharedUserService().user()->token();
  transport_->releaseHeld(hisToken);
  ASSERT_TRUE(waitWithTheClock([&] { return transport_->everyHeldReplyHandedOn(hisToken); }));
  ASSERT_EQ(run("advance 2s\n"), "");
  transport_->releaseHeld();
  ASSERT_TRUE(waitPastEveryReply());
  // Her late answers came, every one after his sign-in.
  const auto [herHeld, herAfterHisSignIn] = transport_->heldRepliesOf(herToken);
  EXPECT_GE(herHeld, 1);
  EXPECT_EQ(herAfterHisSignIn, herHeld);
  expectNothingOfHers(hers(true), "after every reply");
  expectHisPreferences();
  ASSERT_EQ(run("screenshot " + shot(row + ".png") + "\n"), "");
  for (const auto& path : pathsOf(c.tab)) server.clearFault(path);
  server.clearFault("/parent/user/logout");
}

INSTANTIATE_TEST_SUITE_P(
    EveryTab, NextParentTest,
    ::testing::Values(NextParentCase{NextParentTab::ChildStudy, HisData::Slow},
                      NextParentCase{NextParentTab::ChildStudy, HisData::Failing},
                      NextParentCase{NextParentTab::ChildBehaviour, HisData::Slow},
                      NextParentCase{NextParentTab::ChildBehaviour, HisData::Failing},
                      NextParentCase{NextParentTab::Feed, HisData::Slow},
                      NextParentCase{NextParentTab::Feed, HisData::Failing},
                      NextParentCase{NextParentTab::Study, HisData::Slow},
                      NextParentCase{NextParentTab::Study, HisData::Failing},
                      NextParentCase{NextParentTab::Park, HisData::Slow},
                      NextParentCase{NextParentTab::Park, HisData::Failing},
                      NextParentCase{NextParentTab::Mine, HisData::Slow},
                      NextParentCase{NextParentTab::Mine, HisData::Failing},
                      NextParentCase{NextParentTab::Settings, HisData::Slow},
                      NextParentCase{NextParentTab::Settings, HisData::Failing}),
    [](const ::testing::TestParamInfo<NextParentCase>& info) {
      return std::string(nameOf(info.param.tab)) + (info.param.data == HisData::Slow ? "Slow" : "Failing");
    });

}  // namespace
