#include "features/feed/QLPraiseListViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "features/feed/QLFeedPraiseListService.h"
#include "features/feed/QLPraiseListCell.h"
#include "fnd/Url.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// The praisers of status "77" on an iPhone 6, over the recording transport.
class QLPraiseListViewControllerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    screen_->setFragmentID("77");
  }
  // The key window first: a tip of the first load shows in it.
  void showPraisers() {
    window_->makeKeyAndVisible();
    window_->setRootViewController(screen_);
  }

  // As the feed opens it: under a navigation bar, its list below the bar's 64 points.
  void showPraisersPushed() {
    window_->makeKeyAndVisible();
    window_->setRootViewController(std::make_shared<QLNavigationController>(screen_));
  }

  void answerPraisers(std::size_t index, const fnd::Json& data) {
    transport_->exchanges().at(index)->respond(200, "application/json",
                                               fnd::Json{{"code", 99999}, {"msg", "success"}, {"data", data}}.dump());
    // A later page changes the rows; only a first page, whose loading page goes, can leave
    // them as they were (an empty list). Before a later page's reply, answered() holds already.
    ASSERT_TRUE(waitFor([&] {
      return screen_->praiseListTableView()->numberOfRows(0) != rowsBefore_ || (rowsBefore_ == 0 && answered());
    }));
    fnd::RunLoop::main().runUntilIdle();
  }
  // The reply has been taken when the loading page is gone and the table reloaded.
  bool answered() { return screen_->praiseListService()->praiseLists().size() == screen_->praiseListTableView()->numberOfRows(0) && SimOverlay::shownOverlays().empty(); }
  std::string praisersQuery(std::size_t index, const std::string& key) {
    for (const auto& [name, value] : fnd::Url::parse(transport_->exchanges().at(index)->url())->queryItems()) {
      if (name == key) return value.value_or("");
    }
    return "<none>";
  }
  static fnd::Json praiser(const std::string& id, const std::string& name) {
    return {{"praiseID", id}, {"userName", name}, {"headPhoto", "http://api.test/a/" + id + ".png"}};
  }
  std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    auto table = screen_->praiseListTableView();
    for (std::size_t row = 0; row < table->numberOfRows(0); ++row) {
      auto cell = std::dynamic_pointer_cast<QLPraiseListCell>(table->cellForRow({0, row}));
      names.push_back(cell ? cell->userNameLabel()->text() : "<not shown>");
    }
    return names;
  }
  bool loadMoreOn() { return pulltorefresh::InfiniteScrollingView::of(*screen_->praiseListTableView())->isEnabled(); }

  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLPraiseListViewController> screen_ = std::make_shared<QLPraiseListViewController>();
  std::size_t rowsBefore_ = 0;
};

TEST_F(QLPraiseListViewControllerTest, AnEmptyListLeavesAWhiteTableAfterTheLoadingPage) {
  showPraisers();
  EXPECT_EQ(screen_->title(), "点赞用户");
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(praisersQuery(0, "fragment_id"), "77");
  EXPECT_EQ(praisersQuery(0, "min_id"), "0");
  EXPECT_EQ(screen_->praiseListService()->loadParameters().requestType(), 1);
  EXPECT_FALSE(SimOverlay::shownOverlays().empty());

  ASSERT_NO_FATAL_FAILURE(answerPraisers(0, {{"list", fnd::Json::array()}, {"hasMore", false}}));
  auto table = screen_->praiseListTableView();
  EXPECT_TRUE(SimOverlay::shownOverlays().empty());
  EXPECT_EQ(table->numberOfRows(0), 0u);
  EXPECT_EQ(table->backgroundColor(), gfx::Color::whiteColor());
  EXPECT_EQ(table->frame(), (gfx::Rect{0, 0, 375, 667}));
  EXPECT_FALSE(loadMoreOn());
}

TEST_F(QLPraiseListViewControllerTest, LoadingMoreGoesOnFromTheLastPraiseAndARefreshReplaces) {
  showPraisers();
  ASSERT_NO_FATAL_FAILURE(answerPraisers(0, {{"list", fnd::Json::array({praiser("31", "刘芳"), praiser("30", "赵敏")})}, {"hasMore", true}}));
  EXPECT_TRUE(loadMoreOn());
  EXPECT_EQ(screen_->praiseListTableView()->rectForRow({0, 1}), (gfx::Rect{0, 54, 375, 54}));

  screen_->loadMorePraiseList();
  ASSERT_EQ(sent(), 2u);
  EXPECT_EQ(praisersQuery(1, "min_id"), "30");
  EXPECT_EQ(screen_->praiseListService()->loadParameters().loadType(), 1);
  EXPECT_EQ(screen_->praiseListService()->loadParameters().requestType(), 0);
  rowsBefore_ = 2;
  ASSERT_NO_FATAL_FAILURE(answerPraisers(1, {{"list", fnd::Json::array({praiser("29", "孙丽")})}, {"hasMore", false}}));
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"刘芳", "赵敏", "孙丽"}));
  EXPECT_FALSE(loadMoreOn());

  screen_->refreshPraiseList();
  ASSERT_EQ(sent(), 3u);
  EXPECT_EQ(praisersQuery(2, "min_id"), "0");
  EXPECT_EQ(screen_->praiseListService()->loadParameters().requestType(), 0);
  EXPECT_EQ(screen_->praiseListService()->loadParameters().loadType(), 0);
  rowsBefore_ = 3;
  ASSERT_NO_FATAL_FAILURE(answerPraisers(2, {{"list", fnd::Json::array({praiser("32", "周强")})}, {"hasMore", true}}));
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"周强"}));
  EXPECT_TRUE(loadMoreOn());
}

// After a praise without an id there is no cursor: the first page comes again, adds nothing
// the list holds, and the paging ends there.
TEST_F(QLPraiseListViewControllerTest, ALastPraiseWithoutIdAsksForTheFirstPageAgainAndPagingEnds) {
  showPraisers();
  const fnd::Json firstPage = {{"list", fnd::Json::array({praiser("31", "刘芳"), {{"userName", "赵敏"}}})},
                               {"hasMore", true}};
  ASSERT_NO_FATAL_FAILURE(answerPraisers(0, firstPage));
  ASSERT_TRUE(loadMoreOn());
  screen_->loadMorePraiseList();
  ASSERT_EQ(sent(), 2u);
  EXPECT_EQ(praisersQuery(1, "min_id"), "0");
  transport_->exchanges().at(1)->respond(200, "application/json",
                                         fnd::Json{{"code", 99999}, {"msg", "success"}, {"data", firstPage}}.dump());
  ASSERT_TRUE(waitFor([&] { return !loadMoreOn(); }));
  EXPECT_EQ(shownNames(), (std::vector<std::string>{"刘芳", "赵敏"}));
}

// Fifteen praisers, 54 high, end at 810: the table of 667 ends its scrolling at 143. A drag
// held past that end asks for the next page; the last page (one row, to 864) pulls the table
// back to its new end, 197, and nothing asks again.
TEST_F(QLPraiseListViewControllerTest, ThePageThatEndsThePagingIsTheLastAsked) {
  showPraisers();
  fnd::Json first = fnd::Json::array();
  for (int id = 50; id > 35; --id) first.push_back(praiser(std::to_string(id), "刘芳"));
  ASSERT_NO_FATAL_FAILURE(answerPraisers(0, {{"list", first}, {"hasMore", true}}));
  auto table = screen_->praiseListTableView();
  auto footer = pulltorefresh::InfiniteScrollingView::of(*table);
  // Each scroll, and whether the footer was loading after it.
  std::vector<std::string> scrolls;
  table->addScrollObserver([&](ui::ScrollView& scrolled, ui::ScrollView::ScrollEvent) {
    scrolls.push_back(std::to_string(static_cast<int>(scrolled.contentOffset().y)) +
                      (footer->isLoading() ? " loading" : " resting"));
  });

  table->setContentOffset({0, 250});
  ASSERT_EQ(sent(), 2u);
  rowsBefore_ = 15;
  ASSERT_NO_FATAL_FAILURE(answerPraisers(1, {{"list", fnd::Json::array({praiser("35", "赵敏")})}, {"hasMore", false}}));
  EXPECT_EQ(table->contentOffset().y, 197);
  EXPECT_FALSE(loadMoreOn());
  std::vector<std::string> cursors;
  for (std::size_t i = 0; i < sent(); ++i) cursors.push_back(praisersQuery(i, "min_id"));
  EXPECT_EQ(cursors, (std::vector<std::string>{"0", "36"}));
  EXPECT_EQ(scrolls, (std::vector<std::string>{"250 loading", "197 resting"}));
}

// Praisers with ids counting down from `from`, `count` of them.
fnd::Json praisersFrom(int from, int count) {
  fnd::Json list = fnd::Json::array();
  for (int id = from; id > from - count; --id) list.push_back({{"praiseID", std::to_string(id)}, {"userName", "刘芳"}});
  return list;
}

// On an iPad ten praisers (540 points) leave most of the 960 below the navigation bar empty:
// the page after the last praiser is asked at once, without a scroll, and no more after the
// page that says there is none. A page that adds nothing ends the paging too, so a short list
// whose next page is empty asks once, not in a loop.
TEST_F(QLPraiseListViewControllerTest, OnAnIPadAShortPageBringsTheNextAtOnceUntilThereIsNoMore) {
  ui::Screen::setMain(ui::ScreenClass::iPad);
  window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  showPraisersPushed();
  auto table = screen_->praiseListTableView();
  auto footer = pulltorefresh::InfiniteScrollingView::of(*table);
  ASSERT_NO_FATAL_FAILURE(answerPraisers(0, {{"list", praisersFrom(60, 10)}, {"hasMore", true}}));
  EXPECT_EQ(table->frame(), (gfx::Rect{0, 0, 768, 1024}));
  EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{64, 0, 30, 0})) << "the footer's 30 below the rows";
  ASSERT_EQ(sent(), 2u);
  EXPECT_TRUE(footer->isLoading());
  rowsBefore_ = 10;
  ASSERT_NO_FATAL_FAILURE(answerPraisers(1, {{"list", praisersFrom(50, 4)}, {"hasMore", false}}));
  EXPECT_EQ(table->numberOfRows(0), 14u);
  EXPECT_FALSE(loadMoreOn());
  EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{64, 0, 0, 0}));

  screen_->refreshPraiseList();
  rowsBefore_ = 14;
  ASSERT_NO_FATAL_FAILURE(answerPraisers(2, {{"list", praisersFrom(60, 2)}, {"hasMore", true}}));
  ASSERT_EQ(sent(), 4u);
  transport_->exchanges().at(3)->respond(
      200, "application/json",
      fnd::Json{{"code", 99999}, {"msg", "success"}, {"data", {{"list", fnd::Json::array()}, {"hasMore", true}}}}.dump());
  ASSERT_TRUE(waitFor([&] { return !footer->isLoading(); }));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(sent(), 4u);
  EXPECT_FALSE(loadMoreOn());
  std::vector<std::string> cursors;
  for (std::size_t i = 0; i < sent(); ++i) cursors.push_back(praisersQuery(i, "min_id"));
  EXPECT_EQ(cursors, (std::vector<std::string>{"0", "51", "0", "59"}));
}

// On an iPhone 6 twelve praisers (648 points) fill the 603 below the navigation bar: the next
// page waits for the parent to scroll to the end. Ten (540) do not, and bring it at once.
TEST_F(QLPraiseListViewControllerTest, OnAPhoneAPageThatFillsTheScreenWaitsForTheScrollToItsEnd) {
  showPraisersPushed();
  auto footer = pulltorefresh::InfiniteScrollingView::of(*screen_->praiseListTableView());
  ASSERT_NO_FATAL_FAILURE(answerPraisers(0, {{"list", praisersFrom(60, 12)}, {"hasMore", true}}));
  EXPECT_EQ(sent(), 1u);
  EXPECT_TRUE(loadMoreOn());
  EXPECT_FALSE(footer->isLoading());

  screen_->refreshPraiseList();
  rowsBefore_ = 12;
  ASSERT_NO_FATAL_FAILURE(answerPraisers(1, {{"list", praisersFrom(60, 10)}, {"hasMore", true}}));
  ASSERT_EQ(sent(), 3u);
  EXPECT_EQ(praisersQuery(2, "min_id"), "51");
  EXPECT_TRUE(footer->isLoading());
}

// The praisers stay pushed for her return after an expiry: a first page cut off by the end of
// her sign-in is asked for again at her sign-in, once; another parent's sign-in asks nothing.
TEST_F(QLPraiseListViewControllerTest, AFirstPageCutOffByTheEndOfHerSignInIsAskedAgainAtHerReturnOnly) {
  for (bool herReturn : {true, false}) {
    SCOPED_TRACE(herReturn ? "her return" : "another parent");
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    screen_ = std::make_shared<QLPraiseListViewController>();
    screen_->setFragmentID("77");
    showPraisersPushed();
    const std::size_t first = sent() - 1;
    transport_->exchanges().at(first)->respond(200, "application/json",
                                               fnd::Json{{"code", 20003}, {"msg", "登录信息已失效"}}.dump());
    ASSERT_TRUE(waitFor([] { return !QLUserService::sharedUserService().userAvailable(); }));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(sent(), first + 1);

    auto next = std::make_unique<qltest::SignedInUser>("c0ffee2", herReturn ? "501" : "502");
    if (herReturn) {
      ASSERT_EQ(sent(), first + 2);
      EXPECT_EQ(praisersQuery(first + 1, "fragment_id"), "77");
      EXPECT_EQ(praisersQuery(first + 1, "min_id"), "0");
      rowsBefore_ = 0;
      ASSERT_NO_FATAL_FAILURE(answerPraisers(first + 1, {{"list", fnd::Json::array({praiser("31", "刘芳")})}, {"hasMore", false}}));
      EXPECT_EQ(shownNames(), (std::vector<std::string>{"刘芳"}));
    } else {
      EXPECT_EQ(sent(), first + 1);
    }
    next.reset();
    qltest::SignedInUser later("c0ffee3", "501");
    EXPECT_EQ(sent(), herReturn ? first + 2 : first + 1);
    qltest::clearScreenLeftovers();
  }
}

TEST_F(QLPraiseListViewControllerTest, AnEmptyStatusIdIsSaidAsATip) {
  screen_->setFragmentID("");
  showPraisers();
  EXPECT_EQ(sent(), 0u);
  std::string tip;
  for (const auto& overlay : SimOverlay::shownOverlays()) {
    if (overlay->label() && !overlay->label()->text().empty()) tip = overlay->label()->text();
  }
  EXPECT_EQ(tip, "状态ID不能为空");
  EXPECT_EQ(screen_->praiseListTableView()->numberOfRows(0), 0u);
}

TEST(QLPraiseListCellTest, RowsCentreOnTheirHeightAndKeepWhatAnEmptyValueWouldBlank) {
  auto cell = SimCommonCell::initWithStyle<QLPraiseListCell>(ui::TableViewCellStyle::Default,
                                                             QLPraiseListCell::kReuseIdentifier);
  cell->setFrame({0, 0, 375, 54});
  cell->setUserName("李静");
  cell->setUserName("");
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->avatarImageView()->frame(), (gfx::Rect{15, 9, 36, 36}));
  EXPECT_EQ(cell->userNameLabel()->frame(), (gfx::Rect{63, 18.5, 200, 17}));
  EXPECT_EQ(cell->lineView()->frame(), (gfx::Rect{10, 53.5, 365, 0.5}));
  EXPECT_EQ(cell->userNameLabel()->text(), "李静");
  EXPECT_EQ(cell->contentView()->backgroundColor(), gfx::Color::whiteColor());

  cell->setFrame({0, 0, 320, 80});
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->avatarImageView()->frame(), (gfx::Rect{15, 22, 36, 36}));
  EXPECT_EQ(cell->lineView()->frame(), (gfx::Rect{10, 79.5, 310, 0.5}));
}

}  // namespace
