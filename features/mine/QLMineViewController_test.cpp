#include "features/mine/QLMineViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsClient.h"
#include "core/model/QLUser.h"
#include "core/services/QLUserService.h"
#include "core/util/SimImageCache.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "features/mine/QLMenuModel.h"
#include "features/mine/QLMineCell.h"
#include "features/mine/QLSuggestionViewController.h"
#include "features/web/QLBookStoreVC.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "kit/CircleHeadView.h"
#include "kit/QLLine.h"
#include "ratingprompt/RatingPrompt.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/TouchDriver.h"
#include "webimage/ImageView+WebImage.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kMineTwoRowsMenu =
    R"([{"extID":11,"hasNew":1,"title":"Fennimo商城","txt":"new","url":"http://elsewhere.test/x",)"
    R"("icon":"http://img.test/mall.png"},)"
    R"({"extID":12,"title":"设置","url":"","icon":"http://img.test/gear.png"}])";

// The screen the settings maker hands out, so a test can tell it was pushed.
class MineTestSettingScreen : public QLBaseViewController {
 public:
  std::string className() const override { return "MineTestSettingScreen"; }
  std::function<void()> changed;
};

// Which screens began to appear, with how many analytics records existed at that moment.
struct MineAppearance {
  std::string screen;
  std::size_t recordsBefore;
};
std::vector<MineAppearance>& mineAppearances() {
  static std::vector<MineAppearance> journal;
  return journal;
}

class QLMineViewControllerTest : public ProfileScreenTestFixture<QLMineViewController> {
 protected:
  static void SetUpTestSuite() {
    ui::ViewController::addViewWillAppearHook([](ui::ViewController& controller, bool) {
      mineAppearances().push_back({ql_classNameOf(&controller), mineRecordCount()});
    });
  }

  void SetUp() override {
    fnd::Settings settings = fnd::Settings::shared();
    settings.bookMallURL = "https://mall.test";
    settings.appStoreHost = "store.test";
    fnd::Settings::override(settings);
    ratingprompt::Configuration rating;
    rating.appStoreID = "4242";
    ratingprompt::RatingPrompt::shared().setConfiguration(rating);
    QLMineViewController::setSettingScreenMaker([this](std::function<void()> changed) {
      auto screen = std::make_shared<MineTestSettingScreen>();
      screen->changed = std::move(changed);
      madeSettings_ = screen;
      return screen;
    });
    ProfileScreenTestFixture::SetUp();
    mineAppearances().clear();
  }

  void TearDown() override {
    QLMineViewController::setSettingScreenMaker(nullptr);
    ProfileScreenTestFixture::TearDown();
  }

  static std::size_t mineRecordCount() { return analytics::AnalyticsClient::shared().records().size(); }

  // Answers the newest get-user-info request with `menu` (raw JSON; empty leaves the key
  // out) and waits for the list to take it.
  void answerMenu(const std::string& menu, const std::string& userInfo = R"({"userName":"李静"})") {
    ASSERT_EQ(last().url().substr(0, last().url().find('?')), std::string(kServer) + "/parent/user/get-user-info");
    std::string data = R"({"userInfo":)" + userInfo + (menu.empty() ? "" : R"(,"menu":)" + menu) + "}";
    last().respond(200, "application/json", R"({"code":99999,"msg":"","data":)" + data + "}");
    // Every reply makes new rows, so the first row's identity tells the list was rebuilt.
    const auto& rows = page_->mineDataArr();
    const std::shared_ptr<QLMenuModel> earlier = rows.empty() ? nullptr : rows.front();
    ASSERT_TRUE(waitFor([&] { return !rows.empty() && rows.front() != earlier; }));
  }

  // Answers the newest request and hands the answer to the screen before returning: its
  // reading, queued on the global queue, is run here and its delivery on the main loop, so a
  // failure the screen takes silently has been taken when the test looks.
  void answerNow(long status, const std::string& contentType, const std::string& body) {
    answerAndLand(last(), [&](net::FakeTransport::Exchange& e) { e.respond(status, contentType, body); });
  }

  std::vector<std::string> shownTitles() const {
    std::vector<std::string> titles;
    for (std::size_t row = 0; row < page_->mineTableView()->numberOfRows(0); ++row) {
      titles.push_back(cellAt(row)->titleLab()->text());
    }
    return titles;
  }

  std::shared_ptr<QLMineCell> cellAt(std::size_t row) const {
    return std::dynamic_pointer_cast<QLMineCell>(page_->mineTableView()->cellForRow({0, row}));
  }

  std::shared_ptr<MineTestSettingScreen> madeSettings_;
};

// Settings, feedback and sign-out must not hang on the server's reply.
TEST_F(QLMineViewControllerTest, HeaderAndTheAppsOwnRowsUntilTheServerAnswers) {
  EXPECT_EQ(page_->headImageView()->frame(), (gfx::Rect{157.5, 56, 60, 60}));
  EXPECT_EQ(page_->nameLab()->frame(), (gfx::Rect{0, 125.5, 375, 20}));
  EXPECT_EQ(page_->mineTableView()->frame(), (gfx::Rect{0, 180, 375, 487}));
  EXPECT_EQ(page_->headImageView()->image(), SimImageCache::imageNamed("default_student_head", true));
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"意见反馈", "评价一下", "设置"}));
  EXPECT_TRUE(cellAt(2)->bottomLine()->isHidden());

  // A failure says nothing and leaves the list as it was.
  answerNow(500, "text/plain", "down");
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"意见反馈", "评价一下", "设置"}));
  EXPECT_EQ(shownTip(), "");
}

TEST_F(QLMineViewControllerTest, RowsForEachMenuTheServerSends) {
  struct Case {
    const char* name;
    std::string menu;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"menu missing", "", {"意见反馈", "评价一下", "设置"}},
      {"menu empty", "[]", {"意见反馈", "评价一下", "设置"}},
      {"two rows", kMineTwoRowsMenu, {"Fennimo商城", "设置", "意见反馈", "评价一下", "设置"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    navigation_->popToRootViewController(false);
    navigation_->pushViewController(page_, false);
    ASSERT_NO_FATAL_FAILURE(answerMenu(c.menu));
    EXPECT_EQ(shownTitles(), c.titles);
    EXPECT_EQ(page_->nameLab()->text(), "李静");
    // Only the last row draws the full-width line.
    const std::size_t count = c.titles.size();
    for (std::size_t row = 0; row < count; ++row) {
      const bool last = row + 1 == count;
      EXPECT_EQ(cellAt(row)->bottomLine()->isHidden(), last) << row;
      EXPECT_EQ(cellAt(row)->seperateLine()->isHidden(), !last) << row;
    }
  }
  // The reply's user went into the signed-in one.
  EXPECT_EQ(QLUserService::sharedUserService().user()->userName(), "李静");
}

TEST_F(QLMineViewControllerTest, ACellLaysOutIconTitleArrowAndLines) {
  ASSERT_NO_FATAL_FAILURE(answerMenu("[]"));
  auto cell = cellAt(0);
  EXPECT_EQ(cell->frame(), (gfx::Rect{0, 0, 375, 44}));
  EXPECT_EQ(cell->icon()->frame(), (gfx::Rect{15, 11.5, 21, 21}));
  EXPECT_EQ(cell->titleLab()->frame(), (gfx::Rect{48, 0, 140, 44}));
  EXPECT_EQ(cell->arrow()->frame(), (gfx::Rect{352, 15.5, 8, 13}));
  EXPECT_EQ(cell->bottomLine()->frame(), (gfx::Rect{48, 43.5, 327, 0.5}));
  EXPECT_EQ(cell->seperateLine()->frame(), (gfx::Rect{0, 43.5, 375, 0.5}));
}

TEST_F(QLMineViewControllerTest, IconsComeFromTheURLOrTheBundle) {
  ASSERT_NO_FATAL_FAILURE(answerMenu(kMineTwoRowsMenu));
  EXPECT_EQ(webimage::imageURL(*cellAt(0)->icon()), "http://img.test/mall.png");
  EXPECT_EQ(webimage::imageURL(*cellAt(1)->icon()), "http://img.test/gear.png");
  const char* bundled[] = {"mine_feedback", "mine_comment", "mine_setting"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(bundled[i]);
    auto picture = SimImageCache::imageNamed(bundled[i], true);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(cellAt(2 + i)->icon()->image(), picture);
  }
}

TEST_F(QLMineViewControllerTest, EachTapPushesItsScreenBeforeItsEvent) {
  struct Case {
    std::size_t row;
    const char* pushed;
    const char* event;
  };
  // Rows: Fennimo商城 (server), 设置 (server), 意见反馈, 评价一下, 设置.
  const Case cases[] = {
      {0, "QLBookStoreVC", "me_fennimo"},
      {1, "MineTestSettingScreen", "me_setting"},
      {2, "QLSuggestionViewController", "me_feedback"},
      {4, "MineTestSettingScreen", "me_setting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pushed);
    navigation_->popToViewController(page_.get(), false);
    ASSERT_NO_FATAL_FAILURE(answerMenu(kMineTwoRowsMenu));
    mineAppearances().clear();
    const std::size_t before = mineRecordCount();
    ui::TouchDriver::tap(*cellAt(c.row));
    clock_.advance(1s);
    EXPECT_EQ(ql_classNameOf(navigation_->topViewController().get()), c.pushed);
    ASSERT_FALSE(mineAppearances().empty());
    EXPECT_EQ(mineAppearances().front().screen, c.pushed);
    EXPECT_EQ(mineAppearances().front().recordsBefore, before);
    ASSERT_EQ(mineRecordCount(), before + 1);
    EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, c.event);
  }
  // The server's row opened the configured page, whatever its own "url" said.
  navigation_->popToViewController(page_.get(), false);
  ASSERT_NO_FATAL_FAILURE(answerMenu(kMineTwoRowsMenu));
  ui::TouchDriver::tap(*cellAt(0));
  auto mall = std::dynamic_pointer_cast<QLBookStoreVC>(navigation_->topViewController());
  ASSERT_NE(mall, nullptr);
  EXPECT_EQ(mall->url(), "https://mall.test/page/ToMall.aspx");
}

// Her details land while her finger is on 设置 (down before they came, up after): the rows do
// not move under the finger, the tap opens 设置, and the server's rows show once it lifted.
// Then once more with the finger on the server's first row, which the next details replace.
TEST_F(QLMineViewControllerTest, ATapOnARowWhileHerDetailsLandOpensThatRow) {
  struct Case {
    const char* name;
    std::size_t row;
    const char* title;
    const char* pushed;
  };
  const Case cases[] = {
      {"设置 before her rows came", 2, "设置", "MineTestSettingScreen"},
      {"the mall as her rows come again", 0, "Fennimo商城", "QLBookStoreVC"},
  };
  auto& app = ui::Application::shared();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    navigation_->popToViewController(page_.get(), false);
    clock_.advance(1s);
    ASSERT_EQ(cellAt(c.row)->titleLab()->text(), c.title);
    app.layoutWindows();
    const gfx::Point finger = ui::TouchDriver::screenPoint(*cellAt(c.row), cellAt(c.row)->bounds().center());
    app.sendTouch(1, ui::TouchPhase::Began, finger, clock_.now());
    // The next details: a new name and the server's rows, the mall's title changed.
    const std::string name = std::string("李静") + std::to_string(c.row);
    last().respond(200, "application/json",
                   R"({"code":99999,"msg":"","data":{"userInfo":{"userName":")" + name + R"("},"menu":)" +
                       std::string(kMineTwoRowsMenu) + "}}");
    ASSERT_TRUE(waitFor([&] { return page_->nameLab()->text() == name; }));
    clock_.advance(0.05s);
    app.sendTouch(1, ui::TouchPhase::Ended, finger, clock_.now());
    fnd::RunLoop::main().runUntilIdle();
    clock_.advance(1s);
    EXPECT_EQ(ql_classNameOf(navigation_->topViewController().get()), c.pushed);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Fennimo商城", "设置", "意见反馈", "评价一下", "设置"}));
  }
}

// Her sign-out empties the rows under her finger, taking its cell away: the next parent's
// details are listed at once, not held for a lift nobody hears.
TEST_F(QLMineViewControllerTest, ASignOutUnderAFingerHoldsNoRowsOfTheNextParent) {
  auto& app = ui::Application::shared();
  app.layoutWindows();
  const gfx::Point finger = ui::TouchDriver::screenPoint(*cellAt(2), cellAt(2)->bounds().center());
  app.sendTouch(1, ui::TouchPhase::Began, finger, clock_.now());
  signedIn_.reset();
  clock_.advance(0.05s);
  app.sendTouch(1, ui::TouchPhase::Ended, finger, clock_.now());
  fnd::RunLoop::main().runUntilIdle();
  qltest::SignedInUser him("beef");
  page_->dealWithMenuData(nlohmann::json::parse(R"({"userInfo":{"userName":"张伟"},"menu":)" +
                                                std::string(kMineTwoRowsMenu) + "}"));
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Fennimo商城", "设置", "意见反馈", "评价一下", "设置"}));
}

// Her rows that came under her finger wait for its lift; her sign-out takes them away with
// hers: whether the lift is heard or not, the rows listed are nobody's until 张伟's details
// come, and his first tap leaves his own.
TEST_F(QLMineViewControllerTest, HerRowsWaitingForHerLiftGoWithHerSignOut) {
  const std::vector<std::string> localRows{"意见反馈", "评价一下", "设置"};
  auto& app = ui::Application::shared();
  app.layoutWindows();
  const gfx::Point finger = ui::TouchDriver::screenPoint(*cellAt(2), cellAt(2)->bounds().center());
  app.sendTouch(1, ui::TouchPhase::Began, finger, clock_.now());
  last().respond(200, "application/json",
                 R"({"code":99999,"msg":"","data":{"userInfo":{"userName":"李静"},"menu":)" + std::string(kMineTwoRowsMenu) + "}}");
  ASSERT_TRUE(waitFor([&] { return page_->nameLab()->text() == "李静"; }));
  ASSERT_EQ(shownTitles(), localRows);
  signedIn_.reset();
  clock_.advance(0.05s);
  app.sendTouch(1, ui::TouchPhase::Ended, finger, clock_.now());
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(shownTitles(), localRows);

  qltest::SignedInUser him("beef");
  EXPECT_EQ(shownTitles(), localRows);
  page_->dealWithMenuData(nlohmann::json::parse(
      R"({"userInfo":{"userName":"张伟"},"menu":[{"extID":21,"title":"我的订单","url":"http://elsewhere.test/y","icon":""}]})"));
  const std::vector<std::string> his{"我的订单", "意见反馈", "评价一下", "设置"};
  ASSERT_EQ(shownTitles(), his);
  ui::TouchDriver::tap(*cellAt(2));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(shownTitles(), his);
}

TEST_F(QLMineViewControllerTest, RatingOpensTheStorePage) {
  ASSERT_NO_FATAL_FAILURE(answerMenu("[]"));
  const std::size_t opened = ui::Application::shared().openedURLs().size();
  ui::TouchDriver::tap(*cellAt(1));
  EXPECT_EQ(navigation_->topViewController(), page_);
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened + 1);
  EXPECT_EQ(ui::Application::shared().openedURLs().back(), "itms-apps://store.test/app/id4242");
  EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, "me_rate");
}

TEST_F(QLMineViewControllerTest, TheAvatarOpensSettingsAndItsChangeReloadsTheHeader) {
  ASSERT_NO_FATAL_FAILURE(answerMenu("[]"));
  const std::size_t before = mineRecordCount();
  ui::TouchDriver::tap(*page_->headImageView());
  clock_.advance(1s);
  ASSERT_EQ(navigation_->topViewController(), madeSettings_);
  EXPECT_EQ(mineAppearances().back().recordsBefore, before);
  EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, "me_head_click");

  auto changed = QLUserService::sharedUserService().user()->copyUser();
  changed->setAvatar("http://img.test/new-head.png");
  EXPECT_TRUE(QLUserService::sharedUserService().updateCurrentUserWithUser(*changed));
  madeSettings_->changed();
  EXPECT_EQ(webimage::imageURL(*page_->headImageView()), "http://img.test/new-head.png");
}

TEST_F(QLMineViewControllerTest, StatusBarLightWhileShownAndARequestAtEachAppearance) {
  auto& application = ui::Application::shared();
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_EQ(sent(), 1u);
  ASSERT_NO_FATAL_FAILURE(answerMenu("[]"));

  navigation_->pushViewController(std::make_shared<QLBaseViewController>(), false);
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::Default);
  EXPECT_EQ(sent(), 1u);

  navigation_->popViewController(false);
  EXPECT_EQ(application.statusBarStyle(), ui::StatusBarStyle::LightContent);
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_EQ(sent(), 2u);
}

TEST_F(QLMineViewControllerTest, SigningOutEmptiesTheServerRows) {
  ASSERT_NO_FATAL_FAILURE(answerMenu(kMineTwoRowsMenu));
  ASSERT_EQ(page_->mineTableView()->numberOfRows(0), 5u);
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogout());
  EXPECT_EQ(page_->mineDataArr().size(), 3u);
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"意见反馈", "评价一下", "设置"}));
}

// The header is whoever is signed in now: her name and avatar go with her sign-out, and his
// come with his sign-in, whether his details are still on their way or have failed.
TEST_F(QLMineViewControllerTest, TheHeaderShowsTheParentSignedInNowBeforeAndWithoutHisDetails) {
  struct Case {
    const char* name;
    bool detailsFail;
  };
  for (const Case& c : {Case{"his details on their way", false}, Case{"his details failing", true}}) {
    SCOPED_TRACE(c.name);
    auto& users = QLUserService::sharedUserService();
    const auto parent = [](const std::string& id, const std::string& name, const std::string& token) {
      auto user = std::make_shared<QLUser>();
      user->setUserID(id);
      user->setUserName(name);
      user->setAvatar("http://img.test/" + id + ".png");
      user->setToken(token);
      return user;
    };
    ASSERT_TRUE(users.userWantLogin(parent("100284", "李静", "li-token")));
    const auto showAgain = [&] {
      navigation_->pushViewController(std::make_shared<QLBaseViewController>(), false);
      navigation_->popViewController(false);
      clock_.advance(1s);
    };
    showAgain();
    ASSERT_NO_FATAL_FAILURE(answerMenu("[]", R"({"userID":"100284","userName":"李静","headPhoto":"http://img.test/100284.png"})"));
    ASSERT_EQ(page_->nameLab()->text(), "李静");
    ASSERT_EQ(webimage::imageURL(*page_->headImageView()), "http://img.test/100284.png");

    ASSERT_TRUE(users.userWantLogout());
    EXPECT_EQ(page_->nameLab()->text(), "");
    EXPECT_EQ(webimage::imageURL(*page_->headImageView()), "");

    ASSERT_TRUE(users.userWantLogin(parent("100285", "张伟", "zw-token")));
    EXPECT_EQ(page_->nameLab()->text(), "张伟");
    EXPECT_EQ(webimage::imageURL(*page_->headImageView()), "http://img.test/100285.png");

    // His tab shown again asks for his details.
    showAgain();
    if (c.detailsFail) {
      answerNow(200, "application/json", R"({"code":10000,"msg":"服务器繁忙，请稍后重试"})");
    }
    EXPECT_EQ(page_->nameLab()->text(), "张伟");
    EXPECT_EQ(webimage::imageURL(*page_->headImageView()), "http://img.test/100285.png");
    ASSERT_TRUE(users.userWantLogout());
  }
}

// Her details asked before her sign-out and answered after 张伟 signed in are not his.
TEST_F(QLMineViewControllerTest, DetailsAnsweredAfterHerSignOutStayOffTheNextParent) {
  auto& details = last();
  ASSERT_EQ(details.url().substr(0, details.url().find('?')), std::string(kServer) + "/parent/user/get-user-info");
  ASSERT_TRUE(QLUserService::sharedUserService().userWantLogout());
  qltest::SignedInUser zhangWei("zw-token");
  answerAndLand(details, [](net::FakeTransport::Exchange& e) {
    e.respond(200, "application/json",
              std::string(R"({"code":99999,"msg":"","data":{"userInfo":{"userID":"100","userName":"李静","token":"li-token"},"menu":)") +
                  kMineTwoRowsMenu + "}}");
  });
  EXPECT_EQ(QLUserService::sharedUserService().user()->token(), "zw-token");
  EXPECT_EQ(QLUserService::sharedUserService().user()->userName(), "");
  EXPECT_EQ(shownTitles(), (std::vector<std::string>{"意见反馈", "评价一下", "设置"}));
}

}  // namespace
