/*
 * Drives the detail screen over a recording transport, with a manual clock and the global queue
 * run step by step, and checks the requests sent, the cell's praise row and the tips shown.
 * `answerDetail` answers one recorded exchange, then drains the global queue and the main run loop
 * until no work is left. Tests read request bodies by exchange index, so each one counts the
 * requests sent to know which index to answer. Praise tests advance the clock to get past the
 * delayed redraw and the button's bounce.
 */
#include "features/feed/QLStatusDetailViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/net/SimRequestTestFixture.h"
#include "features/feed/QLCommentListViewController.h"
#include "features/feed/QLCommentModel.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLFeedStatusModel.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLFeedScreens_testing.h"
#include "features/feed/QLImageBrowserModel.h"
#include "features/feed/QLImageBrowserViewController.h"
#include "features/feed/QLPraiseListViewController.h"
#include "features/feed/QLStatusCellOperationView.h"
#include "features/feed/QLStatusHotView.h"
#include "features/feed/QLStatusIconLabel.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd/Clock.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Url.h"
#include "core/services/QLUserService.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "net/NetError.h"
#include "tests/support/RequestsOnTheirWay.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

// The detail of status "9" in a navigation stack on an iPhone 6, over the recording
// transport, with the global queue run step by step.
class QLStatusDetailViewControllerTest : public SimRequestTestFixture {
 protected:
  // The fragment id is set before the screen becomes the window's root, because loading it sends
  // the fetch at once. The first test expects one request before any answer.
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    screen_->setFragmentID("9");
    window_->makeKeyAndVisible();
    window_->setRootViewController(stack_);
  }
  // Praises still on their way and the tips they show go before the next test.
  void TearDown() override {
    // Unanswered requests are finished and leftover tips and alerts cleared. The clock then moves
    // 1 s so delayed redraws and animations end before the next test.
    qltest::endRequestsOnTheirWay(*transport_, steps_);
    qltest::clearScreenLeftovers();
    clock_.advance(fnd::Seconds(1));
    SimRequestTestFixture::TearDown();
  }

  // Answers exchange `index` and lets what it starts on the global queue and after run.
  void answerDetail(std::size_t index, const fnd::Json& envelope) {
    // The pending step count and tip count are taken before answering, so the wait ends on new
    // work from this answer. An error tip can appear without any global step, so either one ends
    // the wait.
    const std::size_t steps = steps_.pending();
    const std::size_t tips = ql_feedShownTips().size();
    transport_->exchanges().at(index)->respond(200, "application/json", envelope.dump());
    ASSERT_TRUE(waitFor([&] { return steps_.pending() > steps || ql_feedShownTips().size() > tips; }));
    // The reply is read, then laid out, each on the global queue.
    while (steps_.pending() > 0) {
      steps_.runAll();
      fnd::RunLoop::main().runUntilIdle();
    }
  }
  void answerDetailData(std::size_t index, const fnd::Json& data) {
    // Wraps `data` in the same envelope the successful replies here use.
    ASSERT_NO_FATAL_FAILURE(answerDetail(index, {{"code", 99999}, {"msg", "success"}, {"data", data}}));
  }
  // A status with one comment and a comment count of 1; only the praise count and the liked flag
  // vary.
  static fnd::Json detailStatus(long long praises, bool liked) {
    return {{"fragmentID", "9"},
            {"content", "口算接力赛"},
            {"prizeNum", praises},
            {"isLike", liked},
            {"commentNum", 1},
            {"comments", {{{"replyID", "1"}, {"fromUserName", "刘芳"}, {"content", "谢谢老师！"}}}}};
  }
  // What the cell shows: its praise count and its button.
  std::string detailShows() { return ql_statusCellPraiseShows(*screen_->statusCell()); }

  // Members are built in declaration order. The clock comes first so later queue work runs on
  // manual time, and `screen_` is declared before `stack_`, which is built on it.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  fnd::testing::StepExecutor steps_{fnd::globalQueue()};
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLStatusDetailViewController> screen_ = std::make_shared<QLStatusDetailViewController>();
  std::shared_ptr<QLNavigationController> stack_ = std::make_shared<QLNavigationController>(screen_);
};

TEST_F(QLStatusDetailViewControllerTest, TheFetchedStatusFillsTheCellAndTheScrollableArea) {
  EXPECT_EQ(screen_->title(), "详情");
  ASSERT_EQ(sent(), 1u);
  auto url = fnd::Url::parse(last().url());
  EXPECT_EQ(url->path(), "/parent/fragment/get-fragment-detail");
  std::string id;
  // The id is read from the query item named `fragment_id`; a missing value reads as empty.
  for (const auto& [name, value] : url->queryItems()) {
    if (name == "fragment_id") id = value.value_or("");
  }
  EXPECT_EQ(id, "9");
  EXPECT_FALSE(SimOverlay::shownOverlays().empty());  // the loading page

  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(5, false)));
  auto layout = screen_->statusLayout();
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->isDetail());
  EXPECT_EQ(screen_->statusCell()->layout(), layout);
  auto container = screen_->containerView();
  EXPECT_EQ(container->frame(), screen_->view()->bounds());
  // 375 is the width of the iPhone 6 screen set in `SetUp`.
  EXPECT_EQ(screen_->statusCell()->frame(), (gfx::Rect{0, 0, 375, layout->height()}));
  EXPECT_EQ(container->contentSize(), (gfx::Size{375, layout->height()}));
  EXPECT_TRUE(container->alwaysBounceVertical());
  EXPECT_EQ(container->backgroundColor(), gfx::Color::whiteColor());
  EXPECT_EQ(detailShows(), "5次赞, unpraised");
  // The loading page fades over time, so the overlay list empties only after the clock moves.
  clock_.advance(fnd::Seconds(1));  // the loading page fades
  EXPECT_TRUE(SimOverlay::shownOverlays().empty());
}

TEST_F(QLStatusDetailViewControllerTest, AFailedOrUnreadableDetailIsSaidAsATip) {
  struct Case {
    const char* name;
    fnd::Json envelope;
    const char* tip;
  } cases[] = {
      {"refused", {{"code", 20201}, {"msg", "动态不存在"}}, "动态不存在"},
      {"a payload that does not map", {{"code", 99999}, {"msg", "success"}, {"data", "5060"}}, "网络请求失败"},
  };
  for (const Case& c : cases) {
    // Each case pushes a fresh screen, so its fetch is the next exchange, numbered by the count
    // sent before the push.
    auto screen = std::make_shared<QLStatusDetailViewController>();
    screen->setFragmentID("9");
    const std::size_t index = sent();
    stack_->pushViewController(screen, false);
    ASSERT_EQ(sent(), index + 1) << c.name;
    ASSERT_NO_FATAL_FAILURE(answerDetail(index, c.envelope));
    EXPECT_EQ(ql_feedLastTip(), c.tip) << c.name;
    EXPECT_FALSE(screen->statusLayout()) << c.name;
    // With no layout the content height is 0 while the width still follows the screen.
    EXPECT_EQ(screen->containerView()->contentSize(), (gfx::Size{375, 0})) << c.name;
  }
}

// The praise picture changes at the tap, while the count moves only after the 0.2 s delay. A
// second tap while the praise is unanswered sends nothing. The refusal shows its message, then the
// row falls back to 5, unpraised, 0.2 s later.
TEST_F(QLStatusDetailViewControllerTest, ARefusedPraiseRisesThenFallsBackAndTapsMeanwhileChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(5, false)));
  std::vector<std::string> history{detailShows()};
  auto button = screen_->statusCell()->operationView()->praiseButton();

  ui::TouchDriver::tap(*button);
  history.push_back(detailShows());
  steps_.runAll();
  fnd::RunLoop::main().runUntilIdle();
  // At 0.1 s the delayed redraw has not run, so the count still reads 5.
  clock_.advance(fnd::Seconds(0.1));
  history.push_back(detailShows());
  clock_.advance(fnd::Seconds(0.1));
  history.push_back(detailShows());
  clock_.advance(fnd::Seconds(0.4));  // the bounce ends; a moving button takes no touches
  ui::TouchDriver::tap(*button);      // while the praise is on its way
  steps_.runAll();
  clock_.advance(fnd::Seconds(0.2));
  history.push_back(detailShows());
  ASSERT_EQ(sent(), 2u);
  fnd::Json praiseBody = fnd::Json::parse(transport_->exchanges()[1]->body());
  // Removed before comparing, so only `fragment_id` and `status` are checked.
  praiseBody.erase("vqparam");
  EXPECT_EQ(praiseBody, (fnd::Json{{"fragment_id", "9"}, {"status", 1}}));
  // The service's request type reads back as 0 here, not the 1 set when the service was made.
  EXPECT_EQ(screen_->statusService()->loadParameters().requestType(), 0);

  // The falling back comes through a new layout, so the row still reads 6 right after the answer
  // and 5 only after another 0.2 s.
  ASSERT_NO_FATAL_FAILURE(answerDetail(1, {{"code", 30002}, {"msg", "操作失败"}}));
  EXPECT_EQ(ql_feedLastTip(), "操作失败");
  history.push_back(detailShows());
  clock_.advance(fnd::Seconds(0.2));
  history.push_back(detailShows());
  EXPECT_EQ(history, (std::vector<std::string>{"5次赞, unpraised", "5次赞, praised", "5次赞, praised",
                                               "6次赞, praised", "6次赞, praised", "6次赞, praised", "5次赞, unpraised"}));
  auto status = screen_->statusLayout()->feedStatus();
  EXPECT_FALSE(status->isLike());
  EXPECT_EQ(status->prizeNum(), 5);
}

// A praise answered by the expiry of her sign-in falls back without a word on the detail she
// finds again after signing in, and its button praises anew.
TEST_F(QLStatusDetailViewControllerTest, APraiseAnsweredByTheExpiryFallsBackQuietlyAndPraisesAgainAfterSigningIn) {
  // Held in a `unique_ptr` so the user stays signed in through the praise; the expiry reply ends
  // the sign-in on its own.
  auto her = std::make_unique<qltest::SignedInUser>("c0ffee");
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(5, false)));
  std::vector<std::string> history{detailShows()};
  auto button = screen_->statusCell()->operationView()->praiseButton();
  ui::TouchDriver::tap(*button);
  steps_.runAll();
  fnd::RunLoop::main().runUntilIdle();
  clock_.advance(fnd::Seconds(0.2));
  history.push_back(detailShows());
  ASSERT_EQ(sent(), 2u);

  ASSERT_NO_FATAL_FAILURE(answerDetail(1, {{"code", 20003}, {"msg", "登录信息已失效"}}));
  ASSERT_FALSE(QLUserService::sharedUserService().userAvailable());
  clock_.advance(fnd::Seconds(0.2));
  history.push_back(detailShows());
  EXPECT_EQ(history, (std::vector<std::string>{"5次赞, unpraised", "6次赞, praised", "5次赞, unpraised"}));
  // No tip is shown after the expiry.
  EXPECT_EQ(ql_feedLastTip(), "");
  auto status = screen_->statusLayout()->feedStatus();
  EXPECT_FALSE(status->isLike());
  EXPECT_EQ(status->prizeNum(), 5);

  // Signing in again as the same parent; the button praises anew with `status` 1 because the
  // praise fell back.
  qltest::SignedInUser again("c0ffee");
  qltest::clearScreenLeftovers();     // the relogin alert, answered
  clock_.advance(fnd::Seconds(0.4));  // the bounce ends; a moving button takes no touches
  ui::TouchDriver::tap(*button);
  ASSERT_EQ(sent(), 3u);
  fnd::Json body = fnd::Json::parse(transport_->exchanges()[2]->body());
  body.erase("vqparam");
  EXPECT_EQ(body, (fnd::Json{{"fragment_id", "9"}, {"status", 1}}));
}

// Her praise on the detail is answered after her sign-out. The detail stays for her return and
// keeps what the server holds: a praise it took stays (the next tap withdraws it), one it
// refused, or one that never had an answer, falls back; none says a word.
TEST_F(QLStatusDetailViewControllerTest, APraiseAnsweredAfterHerSignOutStaysOnlyWhenTheServerTookIt) {
  enum class Late { Taken, Refused, NoAnswer };
  struct Case {
    const char* name;
    Late late;
    bool liked;
    long long praises;
  };
  const Case cases[] = {
      {"taken", Late::Taken, true, 6},
      {"refused", Late::Refused, false, 5},
      {"no answer", Late::NoAnswer, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case signs in parent "501", gives the window a new stack on a new detail screen, and
    // points `screen_` at it so `detailShows` reads that screen.
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    auto detail = std::make_shared<QLStatusDetailViewController>();
    screen_ = detail;
    detail->setFragmentID("9");
    window_->setRootViewController(std::make_shared<QLNavigationController>(detail));
    // Setting the root sends the fetch, so the last exchange sent is this screen's detail request.
    const std::size_t first = sent() - 1;
    ASSERT_NO_FATAL_FAILURE(answerDetailData(first, detailStatus(5, false)));
    auto button = detail->statusCell()->operationView()->praiseButton();
    ui::TouchDriver::tap(*button);
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
    clock_.advance(fnd::Seconds(0.6));
    ASSERT_EQ(detailShows(), "6次赞, praised");
    ASSERT_EQ(sent(), first + 2);

    // She signs out before the praise is answered, so each answer below arrives while no one is
    // signed in.
    her.reset();
    auto& praise = *transport_->exchanges().at(first + 1);
    switch (c.late) {
      case Late::Taken: answerDetailData(first + 1, fnd::Json::object()); break;
      case Late::Refused: answerDetail(first + 1, {{"code", 30002}, {"msg", "操作失败"}}); break;
      case Late::NoAnswer:
        // A lost connection never reaches the envelope, so the steps are drained here rather than
        // through `answerDetail`.
        praise.fail(net::makeNetError(net::kErrorNetworkConnectionLost, praise.url()));
        ASSERT_TRUE(waitFor([&] { return steps_.pending() > 0; }));
        while (steps_.pending() > 0) {
          steps_.runAll();
          fnd::RunLoop::main().runUntilIdle();
        }
        break;
    }
    clock_.advance(fnd::Seconds(0.6));
    EXPECT_EQ(ql_feedLastTip(), "");

    // A new sign-in with another token but the same parent id "501" counts as her return.
    qltest::SignedInUser again("c0ffee2", "501");
    const auto status = detail->statusLayout()->feedStatus();
    EXPECT_EQ(status->isLike(), c.liked);
    EXPECT_EQ(status->prizeNum(), c.praises);
    EXPECT_EQ(detail->statusCell()->hotView()->praiseLabel()->label()->text(), std::to_string(c.praises) + "次赞");
    ui::TouchDriver::tap(*button);
    ASSERT_EQ(sent(), first + 3);
    fnd::Json body = fnd::Json::parse(transport_->exchanges()[first + 2]->body());
    body.erase("vqparam");
    // A praise the server took is withdrawn with `status` 0; otherwise the tap praises again with
    // 1.
    EXPECT_EQ(body, (fnd::Json{{"fragment_id", "9"}, {"status", c.liked ? 0 : 1}}));
    qltest::endRequestsOnTheirWay(*transport_, steps_);
    qltest::clearScreenLeftovers();
    clock_.advance(fnd::Seconds(1));
  }
}

// The detail stays pushed for her return after an expiry: a fetch cut off by the end of her
// sign-in is made again at her sign-in, once; another parent's sign-in asks nothing.
TEST_F(QLStatusDetailViewControllerTest, AFetchCutOffByTheEndOfHerSignInIsMadeAgainAtHerReturnOnly) {
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(5, false)));
  for (bool herReturn : {true, false}) {
    SCOPED_TRACE(herReturn ? "her return" : "another parent");
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    auto detail = std::make_shared<QLStatusDetailViewController>();
    detail->setFragmentID("9");
    window_->setRootViewController(std::make_shared<QLNavigationController>(detail));
    const std::size_t first = sent() - 1;
    ASSERT_EQ(fnd::Url::parse(transport_->exchanges().at(first)->url())->path(), "/parent/fragment/get-fragment-detail");
    // The expiry code on the fetch itself ends the sign-in and leaves the screen without a layout.
    ASSERT_NO_FATAL_FAILURE(answerDetail(first, {{"code", 20003}, {"msg", "登录信息已失效"}}));
    ASSERT_FALSE(QLUserService::sharedUserService().userAvailable());
    EXPECT_EQ(sent(), first + 1);
    EXPECT_FALSE(detail->statusLayout());

    // The same id "501" brings the fetch back once; "502", another parent, sends nothing.
    auto next = std::make_unique<qltest::SignedInUser>("c0ffee2", herReturn ? "501" : "502");
    if (herReturn) {
      ASSERT_EQ(sent(), first + 2);
      EXPECT_EQ(fnd::Url::parse(transport_->exchanges().at(first + 1)->url())->path(),
                "/parent/fragment/get-fragment-detail");
      ASSERT_NO_FATAL_FAILURE(answerDetailData(first + 1, detailStatus(5, false)));
      ASSERT_TRUE(detail->statusLayout());
      EXPECT_EQ(ql_statusCellPraiseShows(*detail->statusCell()), "5次赞, unpraised");
    } else {
      EXPECT_EQ(sent(), first + 1);
    }
    // After one retry, or after another parent has signed in, a later sign-in by "501" sends no
    // further fetch.
    next.reset();
    qltest::SignedInUser later("c0ffee3", "501");
    EXPECT_EQ(sent(), herReturn ? first + 2 : first + 1);
    qltest::clearScreenLeftovers();
  }
}

// Counts trace 1 → praised, still 1 → 2 after the delay; then withdrawn, still 2 → 1 after the
// delay. Both answers are accepted, so nothing falls back and no tip shows.
TEST_F(QLStatusDetailViewControllerTest, APraiseAndItsWithdrawalBothAcceptedMoveTheCountUpAndDown) {
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(1, false)));
  std::vector<std::string> history{detailShows()};
  auto button = screen_->statusCell()->operationView()->praiseButton();
  // A tap, what the cell shows at once and once its new layout is in, and what was sent.
  auto tapAndSettle = [&](std::size_t exchange) {
    ui::TouchDriver::tap(*button);
    history.push_back(detailShows());
    steps_.runAll();
    fnd::RunLoop::main().runUntilIdle();
    clock_.advance(fnd::Seconds(0.2));
    history.push_back(detailShows());
    fnd::Json body = fnd::Json::parse(transport_->exchanges().at(exchange)->body());
    body.erase("vqparam");
    return body;
  };

  EXPECT_EQ(tapAndSettle(1), (fnd::Json{{"fragment_id", "9"}, {"status", 1}}));
  ASSERT_NO_FATAL_FAILURE(answerDetailData(1, fnd::Json::object()));
  // Lets the first bounce end so the second tap lands on a still button.
  clock_.advance(fnd::Seconds(0.4));  // the bounce ends; a moving button takes no touches
  EXPECT_EQ(tapAndSettle(2), (fnd::Json{{"fragment_id", "9"}, {"status", 0}}));
  EXPECT_EQ(sent(), 3u);
  ASSERT_NO_FATAL_FAILURE(answerDetailData(2, fnd::Json::object()));
  clock_.advance(fnd::Seconds(1));
  history.push_back(detailShows());
  EXPECT_EQ(history, (std::vector<std::string>{"1次赞, unpraised", "1次赞, praised", "2次赞, praised",
                                               "2次赞, unpraised", "1次赞, unpraised", "1次赞, unpraised"}));
  EXPECT_EQ(ql_feedLastTip(), "");
}

// The same status's detail open twice (from the feed and from a message): a praise from the
// second while the first one's is on its way is the same request, which the request layer
// drops. The second screen's row goes back and its button works again, without a word.
TEST_F(QLStatusDetailViewControllerTest, APraiseDroppedAsTheSameOneOnItsWayFreesTheButton) {
  // The first screen's praise stays unanswered until the end, so the second screen's identical
  // praise is dropped without a request. The sent count stays 3.
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(5, false)));
  ui::TouchDriver::tap(*screen_->statusCell()->operationView()->praiseButton());
  ASSERT_EQ(sent(), 2u);
  auto second = std::make_shared<QLStatusDetailViewController>();
  second->setFragmentID("9");
  stack_->pushViewController(second, false);
  ASSERT_EQ(sent(), 3u);
  ASSERT_NO_FATAL_FAILURE(answerDetailData(2, detailStatus(5, false)));
  auto shows = [&] { return ql_statusCellPraiseShows(*second->statusCell()); };
  std::vector<std::string> history{shows()};

  ui::TouchDriver::tap(*second->statusCell()->operationView()->praiseButton());
  history.push_back(shows());
  EXPECT_EQ(sent(), 3u);
  // The drop is worked through on both queues, then 1 s passes, after which the second row is back
  // to unpraised.
  fnd::RunLoop::main().runUntilIdle();
  steps_.runAll();
  clock_.advance(fnd::Seconds(1));
  history.push_back(shows());
  EXPECT_EQ(ql_feedLastTip(), "");
  EXPECT_EQ(history, (std::vector<std::string>{"5次赞, unpraised", "5次赞, praised", "5次赞, unpraised"}));

  ASSERT_NO_FATAL_FAILURE(answerDetailData(1, fnd::Json::object()));  // the first screen's praise
  // Once the first praise is answered, a tap on the second screen sends a new request again.
  ui::TouchDriver::tap(*second->statusCell()->operationView()->praiseButton());
  EXPECT_EQ(sent(), 4u);
}

TEST_F(QLStatusDetailViewControllerTest, ThePraiseRowOpensThePraisersOfThisStatus) {
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(5, false)));
  screen_->didClickPraiseView(screen_->statusLayout()->feedStatus());
  auto praisers = std::dynamic_pointer_cast<QLPraiseListViewController>(stack_->topViewController());
  ASSERT_TRUE(praisers);
  EXPECT_EQ(praisers->fragmentID(), "9");
}

TEST_F(QLStatusDetailViewControllerTest, APictureTapOpensTheBrowserOnItsOnlyPageFromTheCellsPicture) {
  fnd::Json status = detailStatus(5, false);
  // The picture's width and height are given so the cell lays out a non-empty picture view for the
  // tap to hit.
  status["picture"] = "http://api.test/p/9-750x500.jpg";
  status["picture_width"] = 750;
  status["picture_height"] = 500;
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, status));
  auto picture = screen_->statusCell()->photoImageView();
  ASSERT_FALSE(picture->frame().isEmpty());
  ui::TouchDriver::tap(*picture);
  auto browser = std::dynamic_pointer_cast<QLImageBrowserViewController>(screen_->presentedViewController());
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->currentIndex(), 0);
  EXPECT_TRUE(browser->saveEnable());
  ASSERT_EQ(browser->browserItemsArray().size(), 1u);
  const auto& item = browser->browserItemsArray()[0];
  // The browser item keeps the picture string as its large-image key.
  EXPECT_EQ(item->largeImageKey(), "http://api.test/p/9-750x500.jpg");
  EXPECT_EQ(item->sourceThumbImageView(), picture);
}

TEST_F(QLStatusDetailViewControllerTest, FiveCommentsHandedBackAllShowWhileTheCountStaysAsFetched) {
  ASSERT_NO_FATAL_FAILURE(answerDetailData(0, detailStatus(5, false)));
  screen_->didClickCommentView(screen_->statusLayout()->feedStatus());
  auto comments = std::dynamic_pointer_cast<QLCommentListViewController>(stack_->topViewController());
  ASSERT_TRUE(comments);
  EXPECT_TRUE(comments->isFromDetail());
  EXPECT_EQ(comments->fragmentID(), "9");
  EXPECT_FALSE(comments->needShowKeyboardDefault());

  std::vector<std::shared_ptr<QLCommentModel>> handed;
  for (const char* name : {"刘芳", "赵敏", "孙丽", "林娜", "吴静"}) {
    handed.push_back(QLBaseModel::modelWithJson<QLCommentModel>({{"fromUserName", name}, {"content", "谢谢老师！"}}));
  }
  // Calls the comment list's hand-back block directly with five comments; the second argument is
  // 0.
  comments->notifyToUpdateBlock()(handed, 0);
  steps_.runAll();
  fnd::RunLoop::main().runUntilIdle();
  auto layout = screen_->statusLayout();
  EXPECT_EQ(layout->commentHeights().size(), 5u);
  EXPECT_EQ(layout->feedStatus()->comments().size(), 5u);
  // The five comments are all laid out while the comment count stays at the fetched 1.
  EXPECT_EQ(layout->feedStatus()->commentNum(), 1);
  EXPECT_EQ(screen_->statusCell()->layout(), layout);
  EXPECT_EQ(screen_->containerView()->contentSize().height, layout->height());

  // Popping the list first lets the comment button's push land on top of the detail.
  stack_->popViewController(false);
  screen_->didClickCommentButton(screen_->statusLayout()->feedStatus());
  auto withKeyboard = std::dynamic_pointer_cast<QLCommentListViewController>(stack_->topViewController());
  ASSERT_TRUE(withKeyboard);
  EXPECT_TRUE(withKeyboard->needShowKeyboardDefault());
}

}  // namespace
