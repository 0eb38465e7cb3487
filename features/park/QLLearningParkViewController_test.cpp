/*
 * Drives the learning-park screen through a profile-screen fixture that records each request the
 * screen sends, answers it by hand and moves a test clock, then reads the screen's lists, table,
 * carousel and error view. answerPark is how a successful reply is delivered: it checks the
 * request's path, wraps the data in the reply envelope and waits until a list is replaced. The
 * cases in a test run one after another on the same screen, so each relies on what the one before
 * left behind. The last suite checks the width scaling on its own and puts the wider screen back.
 */
#include "features/park/QLLearningParkViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "bannercarousel/BannerCarousel.h"
#include "features/mine/ProfileScreenTestFixture.h"
#include "features/park/QLLearningParkAdModel.h"
#include "features/park/QLLearningParkMenuModel.h"
#include "features/park/QLLearningParkTableViewCell.h"
#include "core/util/Screen+QLScale.h"
#include "features/web/QLProductDeatilVC.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "kit/QLEmptyView.h"
#include "kit/QLLine.h"
#include "net/NetError.h"
#include "tests/support/SignedInUser.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TouchDriver.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kParkBanners =
    R"([{"pic":"http://img.test/b1.png","title":"暑期口算挑战赛","url":"http://page.test/b1"},)"
    R"({"pic":"http://img.test/b2.png","title":"家长课堂","url":"http://page.test/b2"}])";
constexpr const char* kParkProducts =
    R"([{"type":"morvelPlan","title":"口算能力提升计划","pic":"http://img.test/p1.png","desc":"三十天",)"
    R"("isBuyDesc":"限时特惠","purchaseNumberDesc":"已有12,034位家长购买","url":"http://page.test/p1","isBuy":false},)"
    R"({"type":"memberService","title":"家长会员服务","desc":"课堂","isBuyDesc":"已购买","url":"http://page.test/p2","isBuy":true},)"
    R"({"type":"lecture","title":"家长课堂","isBuyDesc":"免费","url":"http://page.test/p3"}])";

class QLLearningParkViewControllerTest : public ProfileScreenTestFixture<QLLearningParkViewController> {
 protected:
  // Answers the screen's last request with `data` as the payload.
  void answerPark(const std::string& data) {
    // Only the path is compared: everything from the first '?' on is cut, so the request's query
    // parameters may be anything.
    ASSERT_EQ(last().url().substr(0, last().url().find('?')), std::string(kServer) + "/parent/learning-center/index");
    // Every reply makes new models, so their identity tells the lists were replaced.
    const auto menus = page_->learningParkMenuList();
    const auto ads = page_->learningParkAdList();
    last().respond(200, "application/json", R"({"code":99999,"msg":"","data":)" + data + "}");
    // If both lists were empty and the reply leaves them empty, nothing changes and the wait
    // fails, so each caller's reply must change at least one list.
    ASSERT_TRUE(waitFor([&] {
      return page_->learningParkMenuList() != menus || page_->learningParkAdList() != ads;
    }));
    clock_.advance(0.1s);
  }
  // Reads the titles the table itself would show for each row of section 0; a row whose cell isn't
  // the park cell reads "?", so a wrong cell fails the comparison instead of crashing.
  std::vector<std::string> rowTitles() {
    std::vector<std::string> titles;
    auto& table = *page_->learningParkTableView();
    for (std::size_t row = 0; row < table.numberOfRows(0); ++row) {
      auto cell = std::dynamic_pointer_cast<QLLearningParkTableViewCell>(table.cellForRow({0, row}));
      titles.push_back(cell ? cell->menuTitleLab()->text() : "?");
    }
    return titles;
  }
  // Null when the row's cell is of another type; the layout test dereferences it directly.
  std::shared_ptr<QLLearningParkTableViewCell> cellAt(std::size_t row) {
    return std::dynamic_pointer_cast<QLLearningParkTableViewCell>(page_->learningParkTableView()->cellForRow({0, row}));
  }
};

// One screen takes four replies in turn, so each case starts from the last one's lists: the third
// drops banners the first two showed, and the fourth, an array where an object belongs, leaves no
// banners and no rows.
TEST_F(QLLearningParkViewControllerTest, EveryReplyReplacesTheBannersAndRowsWhole) {
  struct Case {
    const char* name;
    std::string data;
    bool carousel;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"both", std::string(R"({"banner":)") + kParkBanners + R"(,"productList":)" + kParkProducts + "}", true,
       {"口算能力提升计划", "家长会员服务", "家长课堂"}},
      {"banners without products", std::string(R"({"banner":)") + kParkBanners + "}", true, {}},
      {"no banners after banners", std::string(R"({"productList":)") + kParkProducts + "}", false,
       {"口算能力提升计划", "家长会员服务", "家长课堂"}},
      {"not an object", "[1,2]", false, {}},
  };
  EXPECT_EQ(page_->title(), "学习乐园");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    page_->requestLearningParkData();
    ASSERT_NO_FATAL_FAILURE(answerPark(c.data));
    // The carousel and the table header come and go together with the banners.
    EXPECT_EQ(page_->adCycleScrollView() != nullptr, c.carousel);
    EXPECT_EQ(page_->learningParkTableView()->tableHeaderView() != nullptr, c.carousel);
    EXPECT_EQ(rowTitles(), c.rows);
    // The footer stays whatever came.
    ASSERT_TRUE(page_->learningParkTableView()->tableFooterView());
  }
}

TEST_F(QLLearningParkViewControllerTest, AFailureLaysTheErrorViewOverTheListUntilAnAppearanceSucceeds) {
  // No request is made here: this answers the one the screen sent when the fixture set it up.
  ASSERT_NO_FATAL_FAILURE(answerPark(std::string(R"({"productList":)") + kParkProducts + "}"));
  page_->requestLearningParkData();
  last().fail(net::makeNetError(net::kErrorNotConnectedToInternet, kServer));
  ASSERT_TRUE(waitFor([&] { return page_->errorView() != nullptr; }));
  auto error = page_->errorView();
  // The error view starts 64 points down and spans the 375-point width, while the three rows from
  // the first reply stay under it.
  EXPECT_EQ(error->frame(), gfx::Rect(0, 64, 375, 667));
  EXPECT_EQ(error->tip(), "数据请求失败");
  EXPECT_EQ(error->backgroundColor(), gfx::Color::rgb(253, 253, 253));
  EXPECT_EQ(rowTitles().size(), 3u);

  // Coming back asks again; the answer takes the error view away.
  const std::size_t before = sent();
  // A disappearance and an appearance with the error view up send exactly one new request.
  page_->beginAppearanceTransition(false, false);
  page_->endAppearanceTransition();
  page_->beginAppearanceTransition(true, false);
  page_->endAppearanceTransition();
  ASSERT_EQ(sent(), before + 1);
  ASSERT_NO_FATAL_FAILURE(answerPark(std::string(R"({"productList":)") + kParkProducts + "}"));
  EXPECT_EQ(page_->errorView(), nullptr);
  // With the error view gone, the same cycle sends nothing more.
  page_->beginAppearanceTransition(false, false);
  page_->endAppearanceTransition();
  page_->beginAppearanceTransition(true, false);
  page_->endAppearanceTransition();
  EXPECT_EQ(sent(), before + 1);
}

// What she was offered (and bought) goes with her sign-out, her error view too; the next
// sign-in asks for his, and his failure shows over an empty tab.
TEST_F(QLLearningParkViewControllerTest, ASignOutEmptiesTheTabAndTheNextSignInAsksForHis) {
  struct Case {
    const char* name;
    bool herErrorShown;
  };
  // Each case ends with the second parent's guard leaving scope, which signs out and empties the
  // tab before the next case's sign-in.
  for (const Case& c : {Case{"her lists shown", false}, Case{"her error view over her lists", true}}) {
    SCOPED_TRACE(c.name);
    auto her = std::make_unique<qltest::SignedInUser>("li-token");
    page_->requestLearningParkData();
    ASSERT_NO_FATAL_FAILURE(answerPark(std::string(R"({"banner":)") + kParkBanners + R"(,"productList":)" + kParkProducts + "}"));
    // A second request failing after the lists filled lays the error view over the three rows.
    if (c.herErrorShown) {
      page_->requestLearningParkData();
      last().fail(net::makeNetError(net::kErrorNotConnectedToInternet, kServer));
      ASSERT_TRUE(waitFor([&] { return page_->errorView() != nullptr; }));
    }
    ASSERT_EQ(rowTitles().size(), 3u);

    // Destroying the guard signs the first parent out; lists, carousel, header and error view all
    // go at once, with no reply awaited.
    her.reset();
    EXPECT_TRUE(page_->learningParkMenuList().empty());
    EXPECT_TRUE(page_->learningParkAdList().empty());
    EXPECT_EQ(rowTitles(), std::vector<std::string>{});
    EXPECT_EQ(page_->adCycleScrollView(), nullptr);
    EXPECT_EQ(page_->learningParkTableView()->tableHeaderView(), nullptr);
    EXPECT_EQ(page_->errorView(), nullptr);

    const std::size_t before = sent();
    // Signing in asks for the new parent's park at once: exactly one request.
    qltest::SignedInUser him("zw-token");
    ASSERT_EQ(sent(), before + 1);
    // A reply refused with a message shows that message as the error tip over the still empty
    // table.
    last().respond(200, "application/json", R"({"code":10000,"msg":"服务器繁忙，请稍后重试"})");
    ASSERT_TRUE(waitFor([&] { return page_->errorView() != nullptr; }));
    EXPECT_EQ(page_->errorView()->tip(), "服务器繁忙，请稍后重试");
    EXPECT_EQ(rowTitles(), std::vector<std::string>{});
  }
}

// Her park asked before her sign-out and answered after 张伟 signed in reaches the screen as a
// cancellation: whatever the answer, no error view of hers lies over his tab and nothing she
// was offered shows; his own answer fills it.
TEST_F(QLLearningParkViewControllerTest, HerAnswerAfterHerSignOutLaysNoErrorViewOverHisTab) {
  struct Case {
    const char* name;
    std::function<void(net::FakeTransport::Exchange&)> answer;
  };
  // Three ways the first parent's pending request can end: offers, a refusal with a message, or no
  // network.
  const Case cases[] = {
      {"her offers", [](net::FakeTransport::Exchange& e) {
         e.respond(200, "application/json",
                   std::string(R"({"code":99999,"msg":"","data":{"productList":)") + kParkProducts + "}}");
       }},
      {"a refusal", [](net::FakeTransport::Exchange& e) {
         e.respond(200, "application/json", R"({"code":10000,"msg":"服务器繁忙，请稍后重试"})");
       }},
      {"no network", [](net::FakeTransport::Exchange& e) {
         e.fail(net::makeNetError(net::kErrorNotConnectedToInternet, e.url()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto her = std::make_unique<qltest::SignedInUser>("li-token");
    page_->requestLearningParkData();
    // Held by reference: the exchange stays pending through the sign-out and the next sign-in,
    // whose own request must be a different one.
    auto& hers = last();
    her.reset();
    qltest::SignedInUser him("zw-token");
    auto& his = last();
    ASSERT_NE(&his, &hers);
    // Delivers the stale answer; none of it may reach the screen, neither rows, error view nor
    // tip.
    answerAndLand(hers, c.answer);
    clock_.advance(0.1s);
    EXPECT_EQ(page_->errorView(), nullptr);
    EXPECT_EQ(rowTitles(), std::vector<std::string>{});
    EXPECT_EQ(shownTip(), "");

    // answerPark answers last(), the second parent's request, which fills the rows.
    ASSERT_NO_FATAL_FAILURE(answerPark(std::string(R"({"productList":)") + kParkProducts + "}"));
    EXPECT_EQ(page_->errorView(), nullptr);
    EXPECT_EQ(rowTitles().size(), 3u);
  }
}

TEST_F(QLLearningParkViewControllerTest, TapsOpenThePageUnderItsTitleWithTheEventOfItsType) {
  ASSERT_NO_FATAL_FAILURE(answerPark(std::string(R"({"banner":)") + kParkBanners + R"(,"productList":)" + kParkProducts + "}"));
  struct Case {
    std::size_t row;
    const char* url;
    const char* title;
    const char* event;
  };
  const Case cases[] = {
      {0, "http://page.test/p1", "口算能力提升计划", "study_vuzir_entry"},
      {1, "http://page.test/p2", "家长会员服务", "study_vip_entyry"},
      {2, "http://page.test/p3", "家长课堂", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Back to the park screen before each tap, so the page opened is the top one.
    navigation_->popToViewController(page_.get(), false);
    // The record count before the tap; a tap adds one event or none, by the item's type.
    const std::size_t records = analytics::AnalyticsClient::shared().records().size();
    page_->didSelectRow(*page_->learningParkTableView(), {0, c.row});
    auto opened = std::dynamic_pointer_cast<QLProductDeatilVC>(navigation_->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->url(), c.url);
    EXPECT_EQ(opened->deatilTitle(), c.title);
    auto now = analytics::AnalyticsClient::shared().records();
    // The lecture item records no event, marked by an empty string.
    if (*c.event) {
      ASSERT_EQ(now.size(), records + 1);
      EXPECT_EQ(now.back().id, c.event);
    } else {
      EXPECT_EQ(now.size(), records);
    }
  }
  navigation_->popToViewController(page_.get(), false);
  // Banner index 1 opens the second banner's page under its title and records the banner event.
  page_->cycleScrollViewDidSelectItemAtIndex(*page_->adCycleScrollView(), 1);
  auto banner = std::dynamic_pointer_cast<QLProductDeatilVC>(navigation_->topViewController());
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->url(), "http://page.test/b2");
  EXPECT_EQ(banner->deatilTitle(), "家长课堂");
  EXPECT_EQ(analytics::AnalyticsClient::shared().records().back().id, "study_banner");
}

TEST_F(QLLearningParkViewControllerTest, CardsAndBadgesAsDrawnOnA375PointScreen) {
  ASSERT_NO_FATAL_FAILURE(answerPark(std::string(R"({"banner":)") + kParkBanners + R"(,"productList":)" + kParkProducts + "}"));
  // On the 375-point screen the row is 165 and the carousel 100 points high, the unscaled sizes.
  EXPECT_EQ(page_->learningParkTableView()->rectForRow({0, 0}).size.height, 165);
  EXPECT_EQ(page_->adCycleScrollView()->frame(), gfx::Rect(0, 0, 375, 100));
  auto offer = cellAt(0);
  offer->layoutIfNeeded();
  // The card is inset 15 points: 375 − 2 × 15 = 345 wide, 150 high.
  EXPECT_EQ(offer->menuContentView()->frame(), gfx::Rect(15, 15, 345, 150));
  EXPECT_EQ(offer->menuImageView()->frame(), gfx::Rect(0, 0, 110, 150));
  // The line is one device pixel: half a point at @2x.
  EXPECT_EQ(offer->seperateLine()->frame(), gfx::Rect(110, 0, 0.5, 150));
  // The title starts 15 points right of the line: 110 + 0.5 + 15 = 125.5.
  EXPECT_EQ(offer->menuTitleLab()->frame().origin, gfx::Point(125.5, 25));
  EXPECT_EQ(offer->menuTitleLab()->frame().size.width, 210.5);
  // Not bought: a blue pill with white, centred text.
  EXPECT_EQ(offer->menuInfoLab()->backgroundColor(), gfx::Color::rgb(39, 184, 244));
  EXPECT_EQ(offer->menuInfoLab()->textColor(), gfx::Color::whiteColor());
  EXPECT_EQ(offer->menuInfoLab()->layer()->cornerRadius(), 3);
  EXPECT_EQ(offer->menuInfoLab()->textAlignment(), gfx::TextAlignment::Center);
  auto bought = cellAt(1);
  bought->layoutIfNeeded();
  // Bought: plain grey text on no background, left-aligned.
  EXPECT_EQ(bought->menuInfoLab()->backgroundColor(), gfx::Color::clear());
  EXPECT_EQ(bought->menuInfoLab()->textColor(), gfx::Color::rgb(144, 150, 158));
  EXPECT_EQ(bought->menuInfoLab()->textAlignment(), gfx::TextAlignment::Left);
  // "限时特惠" is four characters of 13 points; the pill adds 18.
  EXPECT_EQ(offer->menuInfoLab()->frame().size.width, 4 * 13 + 18);
  // The bought label keeps the same allowance though it draws no pill: 3 × 13 + 18 = 57.
  EXPECT_EQ(bought->menuInfoLab()->frame().size.width, 3 * 13 + 18);
}

}  // namespace

namespace {

// Checks ql_scaled at three sizes on two screen classes; a result with a fraction goes up to the
// next whole point.
TEST(QLLearningParkGeometryTest, RowCardAndBannerFollowTheScreenWidthRoundedUp) {
  struct Case {
    ui::ScreenClass screen;
    double row;
    double card;
    double banner;
  };
  // 165 × 320 / 375 = 140.8 and 150 × 320 / 375 = 128 on the narrow screen.
  const Case cases[] = {
      {ui::ScreenClass::iPhone6, 165, 150, 100},
      {ui::ScreenClass::iPhone5, 141, 128, 86},
  };
  // 100 × 320 / 375 ≈ 85.3 goes up to 86, while 128 is already whole.
  for (const auto& c : cases) {
    ui::Screen::setMain(c.screen);
    EXPECT_EQ(ql_scaled(165), c.row);
    EXPECT_EQ(ql_scaled(150), c.card);
    EXPECT_EQ(ql_scaled(100), c.banner);
  }
  // Puts the 375-point screen back, as the layout test's numbers assume it.
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
}

}  // namespace
