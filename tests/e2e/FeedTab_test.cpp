#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "QuillorBuildPaths.h"
#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "features/feed/QLChatBoxView.h"
#include "features/feed/QLCommentListService.h"
#include "features/feed/QLCommentListViewController.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/feed/QLImageBrowserViewCell.h"
#include "features/feed/QLImageBrowserViewController.h"
#include "features/feed/QLImageBrowserZoomImageView.h"
#include "features/feed/QLNewMessageViewController.h"
#include "features/feed/QLPraiseListViewController.h"
#include "features/feed/QLStatusCellOperationView.h"
#include "features/feed/QLStatusDetailViewController.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "pulltorefresh/InfiniteScrollingView.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoResource.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Options.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TouchDriver.h"
#include "webimage/ImageDownloader.h"

namespace {

constexpr const char* kFeedParentID = "100284";  // 李静

// The demo parent 李静 signed in, against the session's own demo server.
class FeedTabTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(configurationArrived());
  }

  std::shared_ptr<QLFeedStatusViewController> feedScreen() const {
    auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
    return std::dynamic_pointer_cast<QLFeedStatusViewController>(stack->viewControllers().front());
  }
  std::shared_ptr<ui::Button> newestPraiseButton() const {
    auto cell = std::dynamic_pointer_cast<QLFeedStatusCell>(feedScreen()->feedListView()->cellForRow({0, 0}));
    return cell ? cell->operationView()->praiseButton() : nullptr;
  }
  template <class Screen>
  std::shared_ptr<Screen> feedTop() const {
    auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
    return std::dynamic_pointer_cast<Screen>(stack->topViewController());
  }
  // Replies are waited for by what they change, never by a fixed time.
  static bool feedWaitFor(const std::function<bool()>& done) {
    return fnd::RunLoop::main().runUntil(done, fnd::Seconds(30));
  }
  // Shows the feed tab and waits for its first page; true once the newest status is listed.
  bool openFeedTab() {
    if (!run("tap \"动态\"\nadvance 1s\n").empty()) return false;
    return fnd::RunLoop::main().runUntil(
        [&] { return feedScreen()->feedListView()->numberOfRows(0) > 0 && feedScreen()->feedListView()->cellForRow({0, 0}); },
        fnd::Seconds(30));
  }
  std::shared_ptr<QLCommentListViewController> commentScreen() const {
    auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
    return std::dynamic_pointer_cast<QLCommentListViewController>(stack->topViewController());
  }
  std::shared_ptr<QLFeedStatusCell> newestStatusCell() const {
    return std::dynamic_pointer_cast<QLFeedStatusCell>(feedScreen()->feedListView()->cellForRow({0, 0}));
  }
  // Waits, with the clock still, for what the network brings.
  static bool feedEventually(const std::function<bool()>& condition) {
    return fnd::RunLoop::main().runUntil(condition, fnd::Seconds(30));
  }
  bool commentsListed(std::size_t count) {
    auto screen = commentScreen();
    return screen && screen->commentListService()->commentLists().size() >= count &&
           screen->commentListView()->numberOfRows(0) == screen->commentListService()->commentLists().size();
  }
  // Taps the feed's new-messages bar once it shows: true when the replies it opens list
  // their seven entries.
  bool openReplies() {
    if (!feedWaitFor([&] { return feedScreen()->messageView()->superview() != nullptr; })) return false;
    if (!run("advance 1s\ntap \"您有3条新消息\"\nadvance 1s\n").empty()) return false;
    auto replies = feedTop<QLNewMessageViewController>();
    return replies && feedWaitFor([&] { return replies->messageTableView()->numberOfRows(0) == 7; });
  }
  // Sends `text` on the comment screen on top, its keyboard up and its list scrolled down
  // first, and checks that the new comment heads the list just below the 64-point bar: a row
  // left under the bar reads as a send that failed.
  void sendAndSeeTheNewRowBelowTheBar(const std::string& text, const std::string& shotName) {
    auto screen = commentScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(feedEventually([&] { return commentsListed(10); }));
    const std::size_t before = screen->commentListService()->commentLists().size();
    auto& table = screen->commentListView();
    table->setContentOffset({0, 100});
    ASSERT_EQ(run("type \"" + text + "\"\ntap \"发送\"\n"), "");
    ASSERT_TRUE(feedEventually([&] { return commentsListed(before + 1); }));
    ASSERT_EQ(run("advance 1s\nexpect \"" + text + "\"\nscreenshot " + shot(shotName) + "\n"), "");
    EXPECT_EQ(screen->commentListService()->commentLists().front()->content(), text);
    EXPECT_EQ(table->contentOffset().y, -64);
    auto row = table->cellForRow({0, 0});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->convertRect(row->bounds(), nullptr).minY(), 64);
  }
};

TEST_F(FeedTabTest, TheNewestPostItsPraiseAndTheNextPage) {
  ASSERT_EQ(run("wait 1s\ntap \"动态\"\nwait 30s for \"5次赞\"\nadvance 1s\nexpect \"口算接力赛\"\nexpect \"5次赞\"\n"
                "expect \"您有3条新消息\"\nscreenshot " + shot("feed.png") + "\n"),
            "");
  auto button = newestPraiseButton();
  ASSERT_TRUE(button);
  ui::TouchDriver::tap(*button);
  ASSERT_EQ(run("wait 10s for \"6次赞\"\n"), "");
  EXPECT_TRUE(waitWithTheClock([&] { return session_->demoServer()->feed().isLikedBy("5060", kFeedParentID); }));
  EXPECT_EQ(session_->demoServer()->feed().likeCount("5060"), 6);

  ASSERT_EQ(run("drag 187 600 187 100 300ms\nadvance 1s\nscreenshot " + shot("feed-scrolled.png") + "\n"), "");
  // The end of the list asks for the page after the last status held.
  feedScreen()->loadMoreFeedList();
  ASSERT_TRUE(waitWithTheClock([&] { return feedScreen()->statusService()->layoutItems().size() == 20; }));
  auto pages = requestsTo("/parent/fragment/get-list");
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages.back().query["min_id"], "5051");
  EXPECT_EQ(feedScreen()->statusService()->layoutItems().size(), 20u);
}

// Another parent's picture may be hostile: the newest status's picture answered with a
// 69-byte PNG whose header claims 1,000,000 × 1,000,000 pixels (4 TB) is refused unread, its
// cell keeps the grey placeholder, and the feed goes on, also when the tab asks again.
TEST_F(FeedTabTest, APictureClaimingAMillionByAMillionPixelsKeepsItsPlaceholder) {
  std::ifstream in(std::string(QUILLOR_TEST_SOURCE_DIR) + "/tests/fixtures/hostile-pictures/png-1000000x1000000.png",
                   std::ios::binary);
  const std::string bomb{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(bomb.size(), 69u);
  std::atomic<int> served{0};
  session_->demoServer()->handleResource("/resources/feed/5060-750x500.jpg", [&](const DemoResourceRequest&) {
    ++served;
    return DemoResource::bytes("image/png", bomb);
  });
  auto& downloader = webimage::ImageDownloader::shared();
  ASSERT_TRUE(openFeedTab());
  ASSERT_TRUE(feedEventually([&] { return served >= 1 && downloader.runningDownloads() == 0; }));
  ASSERT_EQ(run("advance 1s\nexpect \"口算接力赛\"\nscreenshot " + shot("feed-bomb-picture.png") + "\n"), "");
  auto picture = newestStatusCell()->photoImageView()->image();
  ASSERT_TRUE(picture);
  EXPECT_LE(picture->pixelWidth(), 2);
  EXPECT_EQ(picture->pixelColor(0, 0), gfx::Color::rgb(242, 242, 242));

  // The picture was never cached: the next showing asks for it again, and goes on again.
  ASSERT_EQ(run("tap \"我的\"\nadvance 1s\n"), "");
  ASSERT_TRUE(openFeedTab());
  feedScreen()->feedListView()->reloadData();
  ASSERT_TRUE(feedEventually([&] { return served >= 2 && downloader.runningDownloads() == 0; }));
  ASSERT_EQ(run("advance 1s\nexpect \"口算接力赛\"\n"), "");
}

TEST_F(FeedTabTest, ARefusedPraiseReturnsTheRowAndSaysWhy) {
  session_->demoServer()->setFault("/parent/fragment/modify-like", DemoFault::code(30002, "点赞失败"));
  ASSERT_EQ(run("wait 1s\ntap \"动态\"\nwait 30s for \"5次赞\"\nadvance 1s\nexpect \"5次赞\"\n"), "");
  ui::TouchDriver::tap(*newestPraiseButton());
  ASSERT_EQ(run("wait 30s for \"点赞失败\"\nadvance 1s\nexpect \"5次赞\"\n"), "");
  EXPECT_EQ(newestPraiseButton()->imageForState(ui::ControlStateNormal), QLStatusCellOperationView::unPraiseImage());
  EXPECT_FALSE(session_->demoServer()->feed().isLikedBy("5060", kFeedParentID));
  session_->demoServer()->clearFault("/parent/fragment/modify-like");
}

TEST_F(FeedTabTest, APullRefreshesTheFeed) {
  ASSERT_EQ(run("wait 1s\ntap \"动态\"\nwait 30s for \"5次赞\"\nadvance 1s\nexpect \"口算接力赛\"\n"
                "drag 187 200 187 500 600ms\n"),
            "");
  EXPECT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/fragment/get-list").size() == 2; }));
  ASSERT_EQ(run("advance 1s\nwait 10s for \"口算接力赛\"\n"), "");
  EXPECT_EQ(feedScreen()->statusService()->layoutItems().size(), 10u);
}

TEST_F(FeedTabTest, ThePraiseRowOpensItsPraisersAndTheEndOfTheirListLoadsTheNextPage) {
  ASSERT_EQ(run("wait 1s\ntap \"动态\"\nwait 30s for \"5次赞\"\nadvance 1s\ntap \"5次赞\"\nadvance 1s\nwait 30s for \"陈晓燕\"\n"
                "expect \"点赞用户\"\nscreenshot " + shot("praisers.png") + "\n"),
            "");
  auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
  auto praisers = std::dynamic_pointer_cast<QLPraiseListViewController>(stack->topViewController());
  ASSERT_TRUE(praisers);
  EXPECT_EQ(praisers->fragmentID(), "5060");
  EXPECT_EQ(praisers->praiseListTableView()->numberOfRows(0), 5u);

  ASSERT_EQ(run("back\nadvance 1s\n"), "");
  auto& statuses = feedScreen()->statusService();
  const std::size_t index = statuses->indexOfStatusWithStatusID("5056");
  ASSERT_NE(index, QLFeedStatusService::kNotFound);
  feedScreen()->didClickPraiseView(statuses->layoutItems()[index]->feedStatus());
  ASSERT_EQ(run("advance 1s\nexpect \"点赞用户\"\n"), "");
  praisers = std::dynamic_pointer_cast<QLPraiseListViewController>(stack->topViewController());
  ASSERT_TRUE(praisers);
  const auto rows = [&] { return praisers->praiseListTableView()->numberOfRows(0); };
  // Ten praisers (540 points) leave the end of the list in view on the iPhone 6 (603 below the
  // navigation bar): the second page, four rows, is asked at once. Its answer is waited for,
  // not a second.
  ASSERT_TRUE(feedWaitFor([&] { return rows() == 14u; }));
  ASSERT_EQ(run("advance 1s\nscreenshot " + shot("praisers-second-page.png") + "\n"), "");
  // The second page says there is no more: neither its reply, landing while the flick still
  // moves, nor a flick at the end asks again.
  ASSERT_EQ(run("drag 187 600 187 100 300ms\nadvance 1s\n"), "");
  std::vector<std::string> cursors;
  for (const auto& request : requestsTo("/parent/fragment/get-like-list")) {
    cursors.push_back(request.query.value("min_id", ""));
  }
  EXPECT_EQ(cursors, (std::vector<std::string>{"0", "0", "60101"}));
}

// 李静 on an iPad.
class FeedTabOnAnIPadTest : public FeedTabTest {
 protected:
  void SetUp() override {
    sim::Options options;
    options.device = ui::ScreenClass::iPad;
    ASSERT_NO_FATAL_FAILURE(startApp(options));
    ASSERT_TRUE(configurationArrived());
  }
};

// Ten of the fourteen praisers fill 540 of the 960 points below the navigation bar: the other
// four are asked at once, from the tenth, and once they are in nothing is asked again, neither
// by their reply nor by a flick at the end. No spinner is left under the last row.
TEST_F(FeedTabOnAnIPadTest, PraisersShortOfTheScreenBringTheirNextPageWithoutADrag) {
  ASSERT_TRUE(openFeedTab());
  // Five flicks down the feed bring the fifth status, 5056, and its praise row into view.
  std::string down;
  for (int flick = 0; flick < 5; ++flick) down += "drag 384 900 384 300 300ms\nadvance 1s\n";
  ASSERT_EQ(run(down + "tap \"14次赞\"\nadvance 1s\nexpect \"点赞用户\"\n"), "");
  auto praisers = feedTop<QLPraiseListViewController>();
  ASSERT_TRUE(praisers);
  EXPECT_EQ(praisers->fragmentID(), "5056");
  auto& table = praisers->praiseListTableView();
  ASSERT_TRUE(feedWaitFor([&] { return table->numberOfRows(0) == 14u; }));
  ASSERT_EQ(run("advance 1s\nscreenshot " + shot("praisers-ipad.png") + "\n"), "");
  auto footer = pulltorefresh::InfiniteScrollingView::of(*table);
  EXPECT_FALSE(footer->isLoading());
  EXPECT_TRUE(footer->isHidden());
  EXPECT_EQ(table->contentInset(), (gfx::EdgeInsets{64, 0, 0, 0}));

  ASSERT_EQ(run("drag 384 900 384 300 300ms\nadvance 1s\n"), "");
  std::vector<std::string> asked;
  for (const auto& request : requestsTo("/parent/fragment/get-like-list")) {
    asked.push_back(request.query.value("fragment_id", "") + " from " + request.query.value("min_id", ""));
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"5056 from 0", "5056 from 60101"}));
}

TEST_F(FeedTabTest, TheBarOpensTheRepliesAndAnEntryOpensItsStatusWhereALikeReachesTheServer) {
  ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
  ASSERT_TRUE(openReplies());
  EXPECT_EQ(feedScreen()->messageView()->superview(), nullptr);
  ASSERT_EQ(run("advance 1s\nexpect \"新回复\"\nexpect \"赵敏 评论了 刘芳: 我们家也讲了\"\n"
                "expect \"陈晓燕 赞了动态\"\nscreenshot " + shot("replies.png") + "\n"),
            "");

  ASSERT_EQ(run("tap 120 100\nadvance 1s\n"), "");
  auto detail = feedTop<QLStatusDetailViewController>();
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->fragmentID(), "5056");
  ASSERT_TRUE(feedWaitFor([&] { return detail->statusLayout() != nullptr; }));
  // Every comment, past the three the feed shows.
  EXPECT_EQ(detail->statusLayout()->commentHeights().size(), 13u);
  ASSERT_EQ(run("advance 1s\nexpect \"详情\"\nexpect \"小蝌蚪找妈妈\"\n"
                "expect \"共13条评论\"\nscreenshot " + shot("detail.png") + "\n"),
            "");

  ui::TouchDriver::tap(*detail->statusCell()->operationView()->praiseButton());
  ASSERT_TRUE(feedWaitFor([&] { return session_->demoServer()->feed().isLikedBy("5056", kFeedParentID); }));
  // The new count is laid out off the main thread, and shows a moment of the clock after that
  // layout is back: the clock follows real time until it shows.
  ASSERT_EQ(run("wait 30s for \"15次赞\"\n"), "");

  // The picture opens the browser, where a double tap zooms it.
  auto picture = detail->statusCell()->photoImageView();
  session_->driver().tapAt(
      ui::TouchDriver::screenPoint(*picture, {picture->bounds().width() / 2, picture->bounds().height() / 2}));
  std::shared_ptr<QLImageBrowserViewCell> page;
  ASSERT_TRUE(feedWaitFor([&] {
    auto browser = std::dynamic_pointer_cast<QLImageBrowserViewController>(detail->presentedViewController());
    page = browser ? std::dynamic_pointer_cast<QLImageBrowserViewCell>(browser->collectionView()->cellForItem({0, 0}))
                   : nullptr;
    return page && page->imageView()->zoomImageView()->image();
  }));
  ASSERT_EQ(run("advance 1s\n"), "");
  ui::TouchDriver::doubleTapAt({187.5, 333.5});
  ASSERT_EQ(run("advance 1s\nscreenshot " + shot("detail-picture-zoomed.png") + "\n"), "");
  EXPECT_EQ(page->imageView()->zoomScale(), 3);
}

TEST_F(FeedTabTest, TheCommentButtonOpensTheCommentsWithTheKeyboardUpAndASentCommentHeadsThemAndTheCell) {
  ASSERT_TRUE(openFeedTab());
  ui::TouchDriver::tap(*newestStatusCell()->operationView()->commentButton());
  ASSERT_EQ(run("advance 1s\n"), "");
  ASSERT_TRUE(commentScreen());
  EXPECT_EQ(commentScreen()->fragmentID(), "5060");
  EXPECT_TRUE(ui::Keyboard::shared()->isVisible());
  ASSERT_TRUE(feedEventually([&] { return commentsListed(2); }));

  ASSERT_EQ(run("type \"谢谢老师，孩子很喜欢\"\ntap \"发送\"\n"), "");
  ASSERT_TRUE(feedEventually([&] { return commentsListed(3); }));
  ASSERT_EQ(run("advance 1s\nexpect \"谢谢老师，孩子很喜欢\"\nscreenshot " + shot("comments.png") + "\n"), "");
  auto sent = requestsTo("/parent/fragment/create-comment");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body["reply_id"], "0");
  EXPECT_EQ(sent[0].body["message"], "谢谢老师，孩子很喜欢");
  EXPECT_EQ(commentScreen()->commentListService()->commentLists().front()->content(), "谢谢老师，孩子很喜欢");
  EXPECT_EQ(commentScreen()->chatBoxView()->inputTextView()->text(), "");

  ASSERT_EQ(run("back\nadvance 1s\n"), "");
  ASSERT_TRUE(feedEventually([&] {
    const auto& comments = feedScreen()->statusService()->layoutItems()[0]->feedStatus()->comments();
    return !comments.empty() && comments.front()->content() == "谢谢老师，孩子很喜欢";
  }));
  ASSERT_EQ(run("advance 1s\nexpect \"谢谢老师，孩子很喜欢\"\nscreenshot " + shot("feed-with-comment.png") + "\n"),
            "");
}

// Comments that fill more than the screen: 25 on 5050, which heads the feed's second page,
// and 13 on 5056, opened from its detail.
TEST_F(FeedTabTest, ACommentSentOnALongListShowsAsTheFirstRowBelowTheBar) {
  ASSERT_TRUE(openFeedTab());
  feedScreen()->loadMoreFeedList();
  auto& statuses = feedScreen()->statusService();
  ASSERT_TRUE(feedWaitFor([&] { return statuses->indexOfStatusWithStatusID("5050") != QLFeedStatusService::kNotFound; }));
  feedScreen()->didClickCommentButton(statuses->layoutItems()[statuses->indexOfStatusWithStatusID("5050")]->feedStatus());
  ASSERT_EQ(run("advance 1s\n"), "");
  ASSERT_EQ(commentScreen()->fragmentID(), "5050");
  ASSERT_NO_FATAL_FAILURE(sendAndSeeTheNewRowBelowTheBar("第一排就能看到", "long-comments-sent.png"));
  ASSERT_EQ(run("back\nadvance 1s\n"), "");

  ASSERT_TRUE(openReplies());
  ASSERT_EQ(run("advance 1s\ntap 120 100\nadvance 1s\n"), "");
  auto detail = feedTop<QLStatusDetailViewController>();
  ASSERT_TRUE(detail);
  ASSERT_TRUE(feedWaitFor([&] { return detail->statusLayout() != nullptr; }));
  ASSERT_EQ(run("advance 1s\n"), "");
  ui::TouchDriver::tap(*detail->statusCell()->operationView()->commentButton());
  ASSERT_EQ(run("advance 1s\n"), "");
  ASSERT_EQ(commentScreen()->fragmentID(), "5056");
  ASSERT_NO_FATAL_FAILURE(sendAndSeeTheNewRowBelowTheBar("详情里发的也在最上面", "detail-comments-sent.png"));
}

TEST_F(FeedTabTest, ARepliedCommentCarriesItsIdAnOwnCommentIsDeletedAndAModeratedOneStaysInTheBar) {
  ASSERT_TRUE(openFeedTab());
  feedScreen()->didClickCommentView(feedScreen()->statusService()->layoutItems()[0]->feedStatus());
  ASSERT_EQ(run("advance 1s\n"), "");
  EXPECT_FALSE(ui::Keyboard::shared()->isVisible());
  ASSERT_TRUE(feedEventually([&] { return commentsListed(2); }));

  ASSERT_EQ(run("tap \"谢谢老师！\"\nadvance 1s\n"), "");
  EXPECT_EQ(commentScreen()->chatBoxView()->inputTextView()->placeholder(), "回复吴静");
  ASSERT_EQ(run("type \"好的\"\ntap \"发送\"\n"), "");
  ASSERT_TRUE(feedEventually([&] { return commentsListed(3); }));
  auto sent = requestsTo("/parent/fragment/create-comment");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body["reply_id"], "80002");
  const std::string ownID = commentScreen()->commentListService()->commentLists().front()->replyID();

  ASSERT_EQ(run("advance 1s\ntap \"回复了吴静:好的\"\nadvance 1s\nexpect \"删除我的评论\"\ntap \"删除\"\n"), "");
  ASSERT_TRUE(feedEventually([&] { return requestsTo("/parent/fragment/del-comment").size() == 1 && commentsListed(2) &&
                             commentScreen()->commentListService()->commentLists().size() == 2; }));
  EXPECT_EQ(requestsTo("/parent/fragment/del-comment")[0].body["reply_id"], ownID);
  // Gone on the server too: a refresh brings the two comments of before.
  commentScreen()->refreshCommentList();
  ASSERT_TRUE(feedEventually([&] { return requestsTo("/parent/fragment/get-comment-list").size() == 2 && commentsListed(2); }));
  EXPECT_EQ(commentScreen()->commentListService()->commentLists().front()->replyID(), "80002");

  ASSERT_EQ(run("advance 1s\n"), "");
  commentScreen()->chatBoxView()->inputTextView()->setText("这是敏感词吗");
  commentScreen()->chatBoxView()->didPressSendButton(nullptr);
  ASSERT_TRUE(feedEventually([&] {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && overlay->label()->text() == "评论包含敏感词") return true;
    }
    return false;
  }));
  ASSERT_EQ(run("advance 300ms\nexpect \"评论包含敏感词\"\nscreenshot " + shot("comments-moderated.png") + "\n"), "");
  EXPECT_EQ(commentScreen()->chatBoxView()->inputTextView()->text(), "这是敏感词吗");
}

}  // namespace
