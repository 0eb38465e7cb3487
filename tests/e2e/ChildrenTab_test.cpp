#include <gtest/gtest.h>

#include <nlohmann/json.hpp>


#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "features/child/QLActivityNavButtonView.h"
#include "features/child/QLChildActivityManager.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/child/QLActivityPercentView.h"
#include "features/child/QLActivityTableHeaderView.h"
#include "gfx/Image.h"
#include "kit/QLNavigationController.h"
#include "kit/ScreenshotPixels_testing.h"
#include "ui/Label.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoRecordPictures.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"
#include "ui/TouchDriver.h"

namespace {

constexpr const char* kChildrenTabBehaviourPath = "/parent/children/get-behaviour-record";
constexpr const char* kChildrenTabRecordPath = "/parent/children/get-study-record";

// The children tab of a launched app against the session's own demo server, with 李静 (whose
// child is 王小雨) signed in, or nobody.
class ChildrenTabTest : public qltest::EndToEndApp {
 protected:
  // 李静 signed in, once the launch's configuration has rebuilt the tabs and the new
  // children tab shows the study rows it asked for again.
  void startSettled() {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(configurationArrived());
    ASSERT_EQ(run("wait 10s for \"20以内进位加法\"\n"), "");
  }

  std::shared_ptr<QLChildActivityViewController> childrenScreen() const {
    return std::dynamic_pointer_cast<QLChildActivityViewController>(
        QLAppDelegate::current()->rootViewController()->childActivityNavigationController()->viewControllers().front());
  }
  // "min_id time_range" of each request to `path`, in order.
  std::vector<std::string> childrenTabBodies(const std::string& path) const {
    std::vector<std::string> bodies;
    for (const auto& request : requestsTo(path)) {
      bodies.push_back(request.body.value("min_id", "?") + " " + std::to_string(request.body.value("time_range", -1)));
    }
    return bodies;
  }
  // The bodies sent to `path` since `before` was taken. The start-up asks each first page
  // once or twice (the tab loads, then the app's configuration arrives and reloads it), so
  // tests look at what follows.
  std::vector<std::string> childrenTabAfter(const std::string& path, const std::vector<std::string>& before) const {
    auto all = childrenTabBodies(path);
    return {all.begin() + static_cast<std::ptrdiff_t>(before.size()), all.end()};
  }
  // "tap X Y" on the middle of the date button, where the navigation bar put it.
  std::string tapOnDateButton() const {
    const auto& button = *childrenScreen()->dateButton();
    const gfx::Point middle = ui::TouchDriver::screenPoint(
        button, {button.bounds().size.width / 2, button.bounds().size.height / 2});
    return "tap " + std::to_string(std::lround(middle.x)) + " " + std::to_string(std::lround(middle.y)) + "\n";
  }
};

TEST_F(ChildrenTabTest, StudyRecordsThenBehavioursThenTheLastSevenDays) {
  ASSERT_NO_FATAL_FAILURE(startSettled());
  ASSERT_EQ(run("expect \"王小雨的学习记录\"\nexpect \"口算练习\"\nexpect \"20以内进位加法\"\n"
                "screenshot " + shot("study.png") + "\n"
                "drag 340 400 40 400\nadvance 1s\nexpect \"王小雨的学校表现\"\nwait 10s for \"积极发言\"\n"),
            "");
  EXPECT_EQ(childrenScreen()->navBtnView()->selectIndex(), 1);
  ASSERT_EQ(run("tap \"学习记录\"\nadvance 1s\nexpect \"王小雨的学习记录\"\n"), "");
  EXPECT_EQ(childrenScreen()->backScrollView()->contentOffset().x, 0);
  const auto behavioursBefore = childrenTabBodies(kChildrenTabBehaviourPath);
  const auto recordsBefore = childrenTabBodies(kChildrenTabRecordPath);
  ASSERT_EQ(run(tapOnDateButton() + "advance 1s\ntap \"近7日\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] {
    return childrenTabAfter(kChildrenTabBehaviourPath, behavioursBefore).size() == 1 &&
           childrenTabAfter(kChildrenTabRecordPath, recordsBefore).size() == 1;
  }));
  ASSERT_EQ(run("screenshot " + shot("week.png") + "\n"), "");
  EXPECT_EQ(childrenTabAfter(kChildrenTabBehaviourPath, behavioursBefore), (std::vector<std::string>{"0 7"}));
  EXPECT_EQ(childrenTabAfter(kChildrenTabRecordPath, recordsBefore), (std::vector<std::string>{"0 7"}));
  // Twelve study records in the last seven days, fourteen behaviours: each a first page with more.
  EXPECT_EQ(QLChildActivityManager::shareManager()->recoderArr().size(), 10u);
  EXPECT_EQ(QLChildActivityManager::shareManager()->behaviourArr().size(), 10u);
}

TEST_F(ChildrenTabTest, TheRingStartsAtTheTopUnderTheTitleAndTheBadgesAreColouredByScore) {
  ASSERT_NO_FATAL_FAILURE(startSettled());
  ASSERT_EQ(run("advance 2s\nscreenshot " + shot("study-ring.png") + "\n"
                "drag 340 400 40 400\nadvance 2s\nwait 10s for \"积极发言\"\nscreenshot " + shot("behaviour-badges.png") + "\n"),
            "");
  // The title stands below the 64-point bars, over the ring of (128, 116, 120, 120).
  const auto& title = *childrenScreen()->recordHeaderView()->percentView()->titLabel();
  EXPECT_EQ(title.text(), "王小雨的学习记录");
  EXPECT_GE(ui::TouchDriver::screenPoint(title, {0, 0}).y, 64);
  auto study = gfx::Image::decodeFile(shot("study-ring.png"), 2);
  ASSERT_TRUE(study);
  const gfx::Color green = gfx::Color::rgb(20, 207, 160);
  const gfx::Color track = gfx::Color::rgb(242, 242, 242);
  // On the ring of radius 57.5 round (188, 176): 10° clockwise from the top, a quarter turn,
  // and 20° before the top, which a 90 % ring leaves grey.
  expectColourNear(screenshotPixelAt(*study, 198, 119.4), green);
  expectColourNear(screenshotPixelAt(*study, 245.5, 176), green);
  expectColourNear(screenshotPixelAt(*study, 168.3, 122), track);

  // Rows start at 64 + 250; a badge sits round (65, row top + 11): 积极发言 +2, 上课走神 −2.
  auto behaviour = gfx::Image::decodeFile(shot("behaviour-badges.png"), 2);
  ASSERT_TRUE(behaviour);
  expectColourNear(screenshotPixelAt(*behaviour, 59, 325), green);
  expectColourNear(screenshotPixelAt(*behaviour, 58, 529), gfx::Color::rgb(255, 102, 102));
}

TEST_F(ChildrenTabTest, TheEndOfTheStudyListAsksThePageAfterItsLastRecord) {
  ASSERT_NO_FATAL_FAILURE(startSettled());
  auto table = childrenScreen()->recordTable();
  ASSERT_EQ(table->numberOfRows(0), 10u);
  const auto behavioursBefore = childrenTabBodies(kChildrenTabBehaviourPath);
  const auto recordsBefore = childrenTabBodies(kChildrenTabRecordPath);
  ASSERT_EQ(run("drag 187 600 187 100\nadvance 1s\ndrag 187 600 187 100\nadvance 1s\n"), "");
  // The rebuilt tabs' first pages may still land after the rows showed, and a next page asked
  // before one lands is dropped as stale: the parent flicks again until the next page shows.
  ASSERT_TRUE(waitWithTheClock([&] {
    if (table->numberOfRows(0) == 20) return true;
    return run("drag 187 600 187 100\nadvance 1s\n").empty() && table->numberOfRows(0) == 20;
  }));
  EXPECT_EQ(table->numberOfRows(0), 20u);
  // Every later page asked for is the one after the last record; the behaviours asked none.
  const auto laterPages = [](std::vector<std::string> bodies) {
    std::erase(bodies, "0 30");
    return bodies;
  };
  const auto records = laterPages(childrenTabAfter(kChildrenTabRecordPath, recordsBefore));
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records, std::vector<std::string>(records.size(), "91470 30"));
  EXPECT_TRUE(laterPages(childrenTabAfter(kChildrenTabBehaviourPath, behavioursBefore)).empty());
}

TEST_F(ChildrenTabTest, ABehaviourMessageWhileInUseOpensTheBehaviourPage) {
  ASSERT_NO_FATAL_FAILURE(startSettled());
  ASSERT_EQ(run("push {\"msgType\": 15, \"content\": \"王老师给了新的表现记录\"}\nadvance 1s\n"
                "expect \"王老师给了新的表现记录\"\ntap \"看看\"\nadvance 1s\nexpect \"王小雨的学校表现\"\n"),
            "");
  EXPECT_EQ(childrenScreen()->backScrollView()->contentOffset().x, 375);
  EXPECT_EQ(childrenScreen()->navBtnView()->selectIndex(), 1);
  EXPECT_TRUE(childrenScreen()->navBtnView()->behaviourBtn()->isSelected());
}

TEST_F(ChildrenTabTest, AParentWithoutAChildIsAskedToLinkOne) {
  startApp({}, Parent::Nobody);
  ASSERT_EQ(run("advance 20ms\ntap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"13712345678\"\n"
                "tap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"
                "wait 10s for \"暂未关联学生账号。\"\n"),
            "");
  EXPECT_TRUE(childrenScreen()->backScrollView()->isHidden());
  EXPECT_TRUE(requestsTo(kChildrenTabBehaviourPath).empty());
  EXPECT_TRUE(requestsTo(kChildrenTabRecordPath).empty());
}

TEST_F(ChildrenTabTest, AFailingBehaviourRefreshSaysWhyAndKeepsTheRows) {
  ASSERT_NO_FATAL_FAILURE(startSettled());
  ASSERT_EQ(run("drag 340 400 40 400\nadvance 1s\nwait 10s for \"积极发言\"\n"), "");
  const auto behavioursBefore = childrenTabBodies(kChildrenTabBehaviourPath);
  session_->demoServer()->setFault(kChildrenTabBehaviourPath, DemoFault::code(30001, "表现记录暂时取不到"));
  // A pull while the rebuilt tabs' first page is still on its way starts no refresh of its
  // own: the parent pulls again until the failure's tip shows. The tip lies over the rows
  // until it fades.
  ASSERT_TRUE(waitWithTheClock(
      [&] { return run("drag 187 200 187 400\nwait 2s for \"表现记录暂时取不到\"\n").empty(); }));
  ASSERT_EQ(run("advance 3s\nexpect \"积极发言\"\n"), "");
  EXPECT_EQ(childrenScreen()->behaviourTable()->numberOfRows(0), 10u);
  const auto refreshes = childrenTabAfter(kChildrenTabBehaviourPath, behavioursBefore);
  ASSERT_FALSE(refreshes.empty());
  EXPECT_EQ(refreshes, std::vector<std::string>(refreshes.size(), "0 30"));
  session_->demoServer()->clearFault(kChildrenTabBehaviourPath);
}

// 李静 signs in while the app's configuration is slow: her sign-in asks both first pages, and
// the configuration landing after it (the launch's and her sign-in's) asks neither again, nor
// any of the rows' pictures.
TEST_F(ChildrenTabTest, ASignInAsksTheFirstPagesOnceWhenTheConfigurationComesAfter) {
  startApp({}, Parent::Nobody);
  DemoServer& server = *session_->demoServer();
  server.setFault("/parent/app/config", DemoFault::slow(fnd::Seconds(2)));
  ASSERT_EQ(run("advance 20ms\ntap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"13812345678\"\n"
                "tap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\nwait 20s for \"20以内进位加法\"\n"),
            "");
  // Both configurations in: the launch's and the sign-in's.
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/app/config").size() == 2 && tabRebuilds() == 2; }));
  ASSERT_EQ(run("advance 1s\nexpect \"20以内进位加法\"\n"), "");
  EXPECT_EQ(childrenTabBodies(kChildrenTabRecordPath), (std::vector<std::string>{"0 30"}));
  EXPECT_EQ(childrenTabBodies(kChildrenTabBehaviourPath), (std::vector<std::string>{"0 30"}));
  std::map<std::string, int> pictures;
  for (const auto& request : server.requestLog()) {
    if (request.path.starts_with(DemoRecordPictures::kPath)) ++pictures[request.path];
  }
  EXPECT_FALSE(pictures.empty());
  for (const auto& [path, count] : pictures) EXPECT_EQ(count, 1) << path;
  server.clearFault("/parent/app/config");
}

}  // namespace
