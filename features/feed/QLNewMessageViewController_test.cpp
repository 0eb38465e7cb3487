/*
 * Checks the new-replies screen and its cells against a manual clock and fake transports, so
 * relative times and network answers are fixed. The cell tests build models from JSON and inspect
 * the styled reply text, row heights, subview frames and rendered pixels on an iPhone 6 screen.
 * The controller tests place the screen in a navigation stack whose loading sends the fetch,
 * answer that fetch by hand, and then read the table, the tips and the pushed screens. The sign-in
 * test takes a fetch cut off by an expired sign-in through a second and a third sign-in and counts
 * the requests made.
 */
#include "features/feed/QLNewMessageViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/net/SimRequestTestFixture.h"
#include "core/services/QLUserService.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/feed/QLFeedScreens_testing.h"
#include "features/feed/QLNewMessageCell.h"
#include "features/feed/QLNewMessageModel.h"
#include "features/feed/QLStatusDetailViewController.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "kit/QLLineSpacingLabel.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "net-testing/FakeTransport.h"
#include "tests/support/ScreenLeftovers.h"
#include "tests/support/SignedInUser.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "webimage/ImageDownloader.h"

namespace {

// 2016-03-15 12:00 in Beijing.
constexpr double kNewMessageNow = 1458014400;

std::shared_ptr<QLNewMessageModel> newMessageModel(const fnd::Json& json) {
  // Every case builds its model from JSON through QLBaseModel::modelWithJson instead of setting
  // fields one by one.
  return QLBaseModel::modelWithJson<QLNewMessageModel>(json);
}

// What the reply text shows at a UTF-16 index: "bold", "plain" or "time".
std::string newMessageLookAt(const gfx::AttributedString& text, std::size_t index) {
  const gfx::TextAttributes a = text.attributesAt(index);
  // Font and colour must both match, so a bold 14-point run in any other colour counts as "other".
  if (a.font == gfx::Font::boldSystemFont(14) && a.color == gfx::Color::rgb(51, 51, 51)) return "bold";
  if (a.font == gfx::Font::systemFont(14) && a.color == gfx::Color::rgb(51, 51, 51)) return "plain";
  if (a.font == gfx::Font::systemFont(13) && a.color == gfx::Color::rgb(144, 150, 158)) return "time";
  return "other";
}

// Cells on an iPhone 6; the pictures they ask for go to a recording transport, which fails
// them at the end, so no download is still running as the process ends.
class QLNewMessageCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // With the clock fixed, an addTime of now minus 60 reads "刚刚" and now minus 600 reads "10分钟前",
    // as the cases below expect.
    fnd::useManualClock(kNewMessageNow);
    webimage::ImageDownloader::shared().setTransport(pictures_);
  }
  void TearDown() override {
    // Pending picture requests are failed before the transport is taken out of the shared
    // downloader.
    pictures_->failPending();
    webimage::ImageDownloader::shared().setTransport(nullptr);
  }

  qltest::TemporaryHome home_;
  std::shared_ptr<net::FakeTransport> pictures_ = std::make_shared<net::FakeTransport>();
};

TEST_F(QLNewMessageCellTest, TheReplyTextIsStyledOverThePiecesItWasBuiltFrom) {
  struct Case {
    const char* name;
    fnd::Json model;
    const char* text;
    // The look at each index given.
    std::vector<std::pair<std::size_t, const char*>> looks;
  } cases[] = {
      {"a like", {{"type", 1}, {"fromUserName", "刘芳"}, {"addTime", kNewMessageNow - 60}},
       "刘芳 赞了动态 刚刚",
       {{0, "bold"}, {1, "bold"}, {2, "plain"}, {6, "plain"}, {7, "plain"}, {8, "time"}, {9, "time"}}},
      {"a reply to a person",
       {{"type", 2}, {"fromUserName", "赵敏"}, {"toUserName", "李静"}, {"replyContent", "我们家孩子也很喜欢！"},
        {"addTime", kNewMessageNow - 3 * 3600}},
       "赵敏 评论了 李静: 我们家孩子也很喜欢！ 3小时前",
       {{0, "bold"}, {1, "bold"}, {2, "plain"}, {6, "plain"}, {7, "bold"}, {8, "bold"}, {9, "plain"},
        {11, "plain"}, {20, "plain"}, {21, "plain"}, {22, "time"}, {25, "time"}}},
      {"a comment without an addressee",
       {{"type", 2}, {"fromUserName", "林娜"}, {"replyContent", "谢谢老师！"}, {"addTime", kNewMessageNow - 600}},
       "林娜 评论了 谢谢老师！ 10分钟前",
       {{1, "bold"}, {2, "plain"}, {7, "plain"}, {12, "plain"}, {13, "time"}, {17, "time"}}},
      {"a name inside the other name",
       {{"type", 2}, {"fromUserName", "王小静"}, {"toUserName", "小静"}, {"replyContent", "好的"},
        {"addTime", kNewMessageNow - 60}},
       "王小静 评论了 小静: 好的 刚刚",
       {{0, "bold"}, {2, "bold"}, {3, "plain"}, {8, "bold"}, {9, "bold"}, {10, "plain"}, {15, "time"}}},
      {"the time's words inside the reply",
       {{"type", 2}, {"fromUserName", "孙丽"}, {"replyContent", "刚刚到家"}, {"addTime", kNewMessageNow - 60}},
       "孙丽 评论了 刚刚到家 刚刚",
       {{7, "plain"}, {8, "plain"}, {11, "plain"}, {12, "time"}, {13, "time"}}},
      {"no names", {{"type", 1}, {"addTime", kNewMessageNow - 60}}, " 赞了动态 刚刚", {{0, "plain"}, {6, "time"}}},
  };
  for (const Case& c : cases) {
    // Indices count UTF-16 units. In "王小静 评论了 小静: 好的 刚刚" the addressee sits at 8 and 9, and bold
    // there (with 1 and 2 bold only as part of the sender) shows that each piece is styled where
    // it was placed, not at the first match of its text. In the same way, within the reply "刚刚到家"
    // indices 7 and 8 stay plain while 12 and 13 take the time style.
    const gfx::AttributedString text = QLNewMessageCell::generateReplyContentWithModel(*newMessageModel(c.model));
    EXPECT_EQ(text.string(), c.text) << c.name;
    for (const auto& [index, look] : c.looks) EXPECT_EQ(newMessageLookAt(text, index), look) << c.name << " @" << index;
    // Line spacing is read at index 0 only, even in the no-names case, where that index is a
    // space.
    EXPECT_EQ(text.attributesAt(0).paragraphStyle->lineSpacing, 4) << c.name;
  }
}

TEST_F(QLNewMessageCellTest, RowsAreAtLeastAsHighAsTheirStatusAndGrowWithTheReply) {
  // A line of 14-point Chinese text is 19.6 high, of 13-point 18.2; replies put 4 between
  // lines, status texts 3. The reply is 229 wide (16 characters), the status text 58 (4).
  struct Case {
    const char* name;
    fnd::Json model;
    double height;
  } cases[] = {
      {"a like on a picture", {{"type", 1}, {"fromUserName", "刘芳"}, {"fragmentPicture", "http://api.test/p.jpg"}, {"addTime", kNewMessageNow - 60}}, 76},
      {"one line of status text", {{"type", 1}, {"fromUserName", "刘芳"}, {"fragmentContent", "运动会"}, {"addTime", kNewMessageNow - 60}}, 72},
      {"status text cut at 58", {{"type", 1}, {"fromUserName", "刘芳"}, {"fragmentContent", "通知：下周一开始实行新的作息时间。"}, {"addTime", kNewMessageNow - 60}}, 76},
      // Three reply lines (43 characters): 3 × 19.6 + 2 × 4 = 66.8, rounded up, and 23 + 9 around it.
      {"a long reply",
       {{"type", 2}, {"fromUserName", "赵敏"}, {"toUserName", "李静"},
        {"replyContent", "我们家孩子也很喜欢，每天回家都要讲一遍课上的故事，谢谢老师的用心！"},
        {"fragmentPicture", "http://api.test/p.jpg"}, {"addTime", kNewMessageNow - 60}},
       99},
  };
  for (const Case& c : cases) {
    // The heights are compared exactly as doubles, so any change in how the cell rounds line
    // heights breaks these cases.
    EXPECT_EQ(QLNewMessageCell::heightWithModel(*newMessageModel(c.model)), c.height) << c.name;
  }
}

TEST_F(QLNewMessageCellTest, TheStatusTextKeepsItsLastLineAndAPictureTakesItsPlace) {
  auto cell = SimCommonCell::initWithStyle<QLNewMessageCell>(ui::TableViewCellStyle::Default,
                                                             QLNewMessageCell::kReuseIdentifier);
  // Two lines of 13-point text with 3 between them: 18.2 + 3 + 18.2 = 39.4.
  auto withText = newMessageModel({{"type", 1}, {"fromUserName", "刘芳"}, {"fragmentContent", "家长会通知"},
                                   {"addTime", kNewMessageNow - 60}});
  // The frame height comes from heightWithModel, so the 72 checked below is that method's answer
  // for this model.
  cell->setFrame({0, 0, 375, QLNewMessageCell::heightWithModel(*withText)});
  cell->setMessageModel(withText);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->frame().height(), 72);
  // The reply label starts at 63, which is 12 past the avatar's right edge at 51. Its 229 width
  // ends 10 before the status column at 302, and 302 + 58 leaves 15 to the 375 edge.
  EXPECT_EQ(cell->avatarImageView()->frame(), (gfx::Rect{15, 20, 36, 36}));
  EXPECT_EQ(cell->replyContentLabel()->frame(), (gfx::Rect{63, 23, 229, 36}));
  EXPECT_EQ(cell->replyContentLabel()->text(), "刘芳 赞了动态 刚刚");
  EXPECT_FALSE(cell->fragmentContenLabel()->isHidden());
  EXPECT_TRUE(cell->fragmentImageView()->isHidden());
  // The status label is 40 high, the 39.4 of two lines rounded up.
  EXPECT_EQ(cell->fragmentContenLabel()->frame(), (gfx::Rect{302, 9, 58, 40}));
  EXPECT_EQ(cell->fragmentContenLabel()->lineSpacing(), 3);

  // This model has no addTime; only the switch between picture and text is checked for it.
  auto withPicture = newMessageModel({{"type", 1}, {"fromUserName", "刘芳"}, {"fragmentContent", "家长会通知"},
                                      {"fragmentPicture", "http://api.test/p.jpg"}});
  // The same cell is reused, so the text label must be hidden again and the picture shown in its
  // place.
  cell->setMessageModel(withPicture);
  cell->layoutIfNeeded();
  EXPECT_TRUE(cell->fragmentContenLabel()->isHidden());
  EXPECT_FALSE(cell->fragmentImageView()->isHidden());
  EXPECT_EQ(cell->fragmentImageView()->frame(), (gfx::Rect{302, 9, 58, 58}));

  // Setting null keeps the previous model, so the getter still returns the picture model.
  cell->setMessageModel(nullptr);
  EXPECT_EQ(cell->messageModel(), withPicture);
}

// The new replies in a navigation stack on an iPhone 6, over the recording transport.
class QLNewMessageViewControllerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    fnd::useManualClock(kNewMessageNow);
    window_->makeKeyAndVisible();
    // Making the stack the root loads the screen, whose viewDidLoad sends the fetch; each test
    // therefore starts with that request waiting for an answer.
    window_->setRootViewController(stack_);
  }
  void answerNewMessages(const fnd::Json& envelope) {
    // Answers the first request. The wait ends on either rows or a tip, so both the success and
    // the failure tests can use it, and the idle run lets work queued by the reply finish.
    transport_->exchanges().at(0)->respond(200, "application/json", envelope.dump());
    ASSERT_TRUE(waitFor([&] { return screen_->messageTableView()->numberOfRows(0) > 0 || !ql_feedLastTip().empty(); }));
    fnd::RunLoop::main().runUntilIdle();
  }

  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<QLNewMessageViewController> screen_ = std::make_shared<QLNewMessageViewController>();
  std::shared_ptr<QLNavigationController> stack_ = std::make_shared<QLNavigationController>(screen_);
};

TEST_F(QLNewMessageViewControllerTest, TheListComesInOneRequestAndARowOpensItsStatus) {
  EXPECT_EQ(screen_->title(), "新回复");
  ASSERT_EQ(sent(), 1u);
  // On load the screen sends exactly one request, to the notice-list path with a query string.
  EXPECT_NE(last().url().find("/parent/fragment/get-notice-list?"), std::string::npos);
  EXPECT_TRUE(SimOverlay::shownOverlays().empty());
  ASSERT_NO_FATAL_FAILURE(answerNewMessages({{"code", 99999},
                                             {"msg", "success"},
                                             {"data",
                                              {{"list",
                                                {{{"type", 1}, {"fragmentID", "5060"}, {"fromUserName", "陈晓燕"},
                                                  {"fragmentPicture", "http://api.test/p.jpg"}, {"addTime", kNewMessageNow - 60}},
                                                 {{"type", 2}, {"fragmentID", "5058"}, {"fromUserName", "王老师"}, {"toUserName", "李静"},
                                                  {"replyContent", "谢谢家长的配合！"}, {"fragmentContent", "通知"},
                                                  {"addTime", kNewMessageNow - 2400}}}}}}}));
  auto table = screen_->messageTableView();
  ASSERT_EQ(table->numberOfRows(0), 2u);
  // The picture row is 76 high, so the next row starts at y 76.
  EXPECT_EQ(table->rectForRow({0, 0}), (gfx::Rect{0, 0, 375, 76}));
  // Two lines of reply: 19 characters of 14 points do not fit 229.
  EXPECT_EQ(table->rectForRow({0, 1}), (gfx::Rect{0, 76, 375, 76}));
  auto second = std::dynamic_pointer_cast<QLNewMessageCell>(table->cellForRow({0, 1}));
  ASSERT_TRUE(second);
  // The text ends in "40分钟前" because this item's addTime is 2400 seconds before the fixed now.
  EXPECT_EQ(second->replyContentLabel()->text(), "王老师 评论了 李静: 谢谢家长的配合！ 40分钟前");
  EXPECT_TRUE(second->bShowBottomDivideLine());
  EXPECT_EQ(second->lineOffX(), 10);

  // Tapping the second row pushes the status detail for that row's fragmentID and leaves no row
  // selected.
  ui::TouchDriver::tap(*second);
  auto detail = std::dynamic_pointer_cast<QLStatusDetailViewController>(stack_->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->fragmentID(), "5058");
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(QLNewMessageViewControllerTest, AFailedFetchShowsItsTipAndLeavesTheTableEmpty) {
  // This envelope has no data, only a code and a message, and the message becomes the tip.
  ASSERT_NO_FATAL_FAILURE(answerNewMessages({{"code", 20001}, {"msg", "班级不存在"}}));
  EXPECT_EQ(ql_feedLastTip(), "班级不存在");
  EXPECT_EQ(screen_->messageTableView()->numberOfRows(0), 0u);
  // Both the table and the list behind it stay empty.
  EXPECT_TRUE(screen_->messageLists().empty());
}

// 新回复 stays pushed for her return after an expiry: a fetch cut off by the end of her sign-in
// shows nothing and is made again at her sign-in, once; another parent's sign-in asks nothing.
TEST_F(QLNewMessageViewControllerTest, AFetchCutOffByTheEndOfHerSignInIsMadeAgainAtHerReturnOnly) {
  // Unlike answerNewMessages, this helper answers any exchange by index and waits on the condition
  // it is given.
  auto respond = [&](std::size_t index, const fnd::Json& envelope, const std::function<bool()>& done) {
    transport_->exchanges().at(index)->respond(200, "application/json", envelope.dump());
    ASSERT_TRUE(waitFor(done));
    fnd::RunLoop::main().runUntilIdle();
  };
  // One test runs both branches: the same user id signing in again, and a different id signing in.
  for (bool herReturn : {true, false}) {
    SCOPED_TRACE(herReturn ? "her return" : "another parent");
    auto her = std::make_unique<qltest::SignedInUser>("c0ffee", "501");
    // Each round gets a new screen in a new stack, which sends its own fetch once it becomes the
    // root.
    auto replies = std::make_shared<QLNewMessageViewController>();
    window_->setRootViewController(std::make_shared<QLNavigationController>(replies));
    // The newest exchange is that fetch; exchanges from earlier rounds stay in the transport, so
    // indices are counted from here.
    const std::size_t first = sent() - 1;
    ASSERT_NE(transport_->exchanges().at(first)->url().find("/parent/fragment/get-notice-list?"), std::string::npos);
    const auto tipsBefore = ql_feedShownTips();
    ASSERT_NO_FATAL_FAILURE(respond(first, {{"code", 20003}, {"msg", "登录信息已失效"}},
                                    [] { return !QLUserService::sharedUserService().userAvailable(); }));
    EXPECT_EQ(sent(), first + 1);
    // No tip, no second request and no rows: the cut-off fetch stays silent until the next
    // sign-in.
    EXPECT_EQ(ql_feedShownTips(), tipsBefore);
    EXPECT_EQ(replies->messageTableView()->numberOfRows(0), 0u);

    // Signing in again as 501 brings the repeated fetch; signing in as 502 leaves the screen
    // asking for nothing.
    auto next = std::make_unique<qltest::SignedInUser>("c0ffee2", herReturn ? "501" : "502");
    if (herReturn) {
      ASSERT_EQ(sent(), first + 2);
      EXPECT_NE(transport_->exchanges().at(first + 1)->url().find("/parent/fragment/get-notice-list?"), std::string::npos);
      ASSERT_NO_FATAL_FAILURE(respond(first + 1,
                                      {{"code", 99999},
                                       {"msg", "success"},
                                       {"data", {{"list", {{{"type", 1}, {"fragmentID", "5060"}, {"fromUserName", "陈晓燕"}, {"addTime", kNewMessageNow - 60}}}}}}},
                                      [&] { return replies->messageTableView()->numberOfRows(0) == 1; }));
    } else {
      EXPECT_EQ(sent(), first + 1);
    }
    // Signing out and back in as 501 afterwards sends nothing more, so the repeat happens only
    // once.
    next.reset();
    qltest::SignedInUser later("c0ffee3", "501");
    EXPECT_EQ(sent(), herReturn ? first + 2 : first + 1);
    qltest::clearScreenLeftovers();
  }
}

TEST_F(QLNewMessageViewControllerTest, TheFeedsBarOpensTheRepliesAndHides) {
  auto feed = std::make_shared<QLFeedStatusViewController>();
  auto feedStack = std::make_shared<QLNavigationController>(feed);
  window_->setRootViewController(feedStack);
  // Passing true lays out the feed with the new-messages bar inside its view, which the assert
  // confirms.
  feed->layOutSubViewWithNewMessateView(true);
  ASSERT_EQ(feed->messageView()->superview(), feed->view());
  ui::TouchDriver::tap(*feed->messageView());
  EXPECT_TRUE(std::dynamic_pointer_cast<QLNewMessageViewController>(feedStack->topViewController()));
  // The tap both pushes the replies screen and takes the bar out of the feed's view.
  EXPECT_EQ(feed->messageView()->superview(), nullptr);
}

}  // namespace

// The status picture of a row, fetched over a fake transport and drawn at 2×.
class QLNewMessageCellPictureTest : public QLNewMessageCellTest {
 protected:
  void SetUp() override {
    QLNewMessageCellTest::SetUp();
    // The downloader is pointed at this fixture's transport instead of the base one, so each test
    // answers its pictures itself.
    webimage::ImageDownloader::shared().setTransport(transport_);
  }
  void TearDown() override {
    // Pending downloads are failed so that none outlives the test.
    transport_->failPending();
    webimage::ImageDownloader::shared().setTransport(nullptr);
  }
  // A picture of three bands: red, green in the middle `middle` of it, blue; across when
  // `wide`, else from top to bottom.
  static std::string bandedPicture(int width, int height, bool wide, double middle) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    const int length = wide ? width : height;
    // For example, 750 wide with a middle of 2/3 gives an edge of 125: x below 125 is the first
    // band, x from 625 on is the last, and the 500 between them are green. 900 high with a middle
    // of 1/3 gives an edge of 300.
    const double edge = length * (1 - middle) / 2;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int along = wide ? x : y;
        pixels[static_cast<std::size_t>(y * width + x)] =
            along < edge ? 0xFFFF0000u : along >= length - edge ? 0xFF0000FFu : 0xFF00FF00u;
      }
    }
    // Scale 1, so the PNG's pixel size equals width by height.
    return gfx::Image::fromPixels(width, height, 1, std::move(pixels))->encodePNG();
  }
  // The cell with the picture of `url` answered by `respond`, drawn.
  std::shared_ptr<gfx::Image> drawnAfter(const std::function<void(net::FakeTransport::Exchange&)>& respond) {
    auto cell = SimCommonCell::initWithStyle<QLNewMessageCell>(ui::TableViewCellStyle::Default,
                                                               QLNewMessageCell::kReuseIdentifier);
    cell->setFrame({0, 0, 375, 76});
    cell->setMessageModel(newMessageModel({{"type", 1}, {"fromUserName", "刘芳"},
                                           {"fragmentPicture", "http://api.test/p" + std::to_string(++pictures_) + ".png"}}));
    cell->layoutIfNeeded();
    const auto asked = static_cast<std::size_t>(pictures_);
    // Waits up to 30 seconds for the request; if it never comes, the method returns null and the
    // caller's assert fails.
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return transport_->exchanges().size() == asked; },
                                              fnd::Seconds(30)));
    if (transport_->exchanges().size() != asked) return nullptr;
    respond(*transport_->exchanges().back());
    // Waiting until no downloads are running lets the answer reach the image view before the cell
    // is drawn.
    fnd::RunLoop::main().runUntil([] { return webimage::ImageDownloader::shared().runningDownloads() == 0; },
                                  fnd::Seconds(30));
    fnd::RunLoop::main().runUntilIdle();
    // The cells are kept until the fixture ends.
    cells_.push_back(cell);
    // Drawn at scale 2, so point (302, 9) is pixel (604, 18).
    return ui::Renderer::renderView(*cell, 2);
  }
  // The colours along the picture's square (302, 9, 58, 58) at 2×: its corners, edge middles
  // and centre, 2 pixels in.
  static std::vector<gfx::Color> squareColours(const gfx::Image& drawn) {
    std::vector<gfx::Color> colours;
    // The y values 20, 76 and 132 are 9×2+2, the square's middle 38×2, and 67×2−2; the x values
    // 606, 662 and 718 are 302×2+2, 331×2 and 360×2−2.
    for (int y : {20, 76, 132}) {
      for (int x : {606, 662, 718}) colours.push_back(drawn.pixelColor(x, y));
    }
    return colours;
  }

  qltest::TemporaryHome home_;
  std::shared_ptr<net::FakeTransport> transport_ = std::make_shared<net::FakeTransport>();
  std::vector<std::shared_ptr<QLNewMessageCell>> cells_;
  int pictures_ = 0;
};

TEST_F(QLNewMessageCellPictureTest, PicturesFillTheSquareKeepingTheirAspectAndAFailureShowsThePlaceholder) {
  const gfx::Color green = gfx::Color::rgb(0, 255, 0);
  const gfx::Color grey = gfx::Color::rgb(242, 242, 242);
  // 750 × 500 fills 87 × 58: the middle 58 show, the outer sixths are cut off. 300 × 900
  // fills 58 × 174: the middle third shows. Stretched, red and blue would show at the sides.
  struct Case {
    const char* name;
    int width, height;
    bool wide;
    double middle;
  };
  // At 2× the square is 116 pixels. 750 × 500 scaled to 116 high is 174 wide, and its middle 116
  // is exactly the green two thirds.
  const Case cases[] = {{"750 × 500", 750, 500, true, 2.0 / 3}, {"300 × 900", 300, 900, false, 1.0 / 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string picture = bandedPicture(c.width, c.height, c.wide, c.middle);
    auto drawn = drawnAfter([&](net::FakeTransport::Exchange& exchange) { exchange.respond(200, "image/png", picture); });
    ASSERT_TRUE(drawn);
    EXPECT_EQ(squareColours(*drawn), std::vector<gfx::Color>(9, green));
    // Nothing spills out of the square: left of it and below it the cell is clear.
    EXPECT_EQ(drawn->pixelColor(600, 76), gfx::Color::clear());
    EXPECT_EQ(drawn->pixelColor(662, 138), gfx::Color::clear());
  }
  // A 404 leaves all nine samples the 242 grey placeholder.
  auto failed = drawnAfter([](net::FakeTransport::Exchange& exchange) { exchange.respond(404, "text/plain", "gone"); });
  ASSERT_TRUE(failed);
  EXPECT_EQ(squareColours(*failed), std::vector<gfx::Color>(9, grey));
}
