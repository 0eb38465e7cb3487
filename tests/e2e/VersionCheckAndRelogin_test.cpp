#include <gtest/gtest.h>

#include <nlohmann/json.hpp>


#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/model/QLConfigService.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLCheckUpdate.h"
#include "core/services/QLUserService.h"
#include "features/account/QLStartLoginViewController.h"
#include "features/child/QLChildActivityViewController.h"
#include "features/feed/QLChatBoxView.h"
#include "features/feed/QLCommentListService.h"
#include "features/feed/QLCommentListViewController.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedStatusService.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "features/feed/QLStatusHeadView.h"
#include "features/mine/QLMineSettingViewController.h"
#include "features/mine/QLModifyPasswordVC.h"
#include "features/mine/QLSuggestionViewController.h"
#include "features/mine/QLSuggestionTextView.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/UserDefaults.h"
#include "kit/QLNavigationController.h"
#include "kit/SimOverlay.h"
#include "net/Transport.h"
#include "tests/e2e/CountingTransport.h"
#include "tests/e2e/EndToEndApp.h"
#include "tests/support/QLRiskControlManagerTestAccess.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoFeedback.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Options.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CoverTest.h"
#include "ui/ImagePickerController.h"
#include "ui/ImagePickerGridViewController.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TouchDriver.h"

namespace {

constexpr const char* kVersionReloginDownload = "https://apps.quillor.example/parent/download";

// The demo parent 李静 (13812345678) signed in, against the session's own demo server, which
// the test may set up before the launch.
class VersionCheckAndReloginTest : public qltest::EndToEndApp {
 protected:
  // The tests set the server's answers up before the launch.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startSession()); }
  void TearDown() override {
    if (held_) {
      held_->releaseHeld();
      SimRequest::setTransport(nullptr);
    }
    qltest::EndToEndApp::TearDown();
  }

  // From now on the app's requests go through a counting transport that holds the replies to
  // `paths` on their way back until the test releases them; at the test's end whatever is
  // still held goes on, and the app is back on the network.
  qltest::CountingTransport& holdRepliesTo(const std::vector<std::string>& paths) {
    held_ = std::make_shared<qltest::CountingTransport>(net::defaultTransport());
    SimRequest::setTransport(held_);
    held_->holdReplies(paths);
    return *held_;
  }
  std::shared_ptr<qltest::CountingTransport> held_;

  // A request of hers meets the expiry of her sign-in (her other requests stay valid on the
  // server): she is signed out, with the relogin alert up.
  void expireHerSignInOnARequest() {
    server().setFault("/parent/user/relation-student", DemoFault::code(20003, "登录信息已失效"));
    const auto answered = std::make_shared<bool>(false);
    QLCommonRequest::requestPath(
        "/parent/user/relation-student", std::nullopt,
        fnd::Json{{"mobile", "13987650001"}, {"password", "x"}, {"type", kQLAssociateTypeChildAccount}},
        [answered](const std::shared_ptr<SimRequest>&, const fnd::Json&) { *answered = true; },
        [answered](const std::shared_ptr<SimRequest>&, const fnd::Error&) { *answered = true; });
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *answered; }, fnd::Seconds(5)));
    ASSERT_FALSE(QLUserService::sharedUserService().userAvailable());
    ASSERT_EQ(run("advance 1s\nexpect \"登录信息已失效，需重新登录\"\n"), "");
  }

  // Launches and waits until the launch's requests have been answered, so a test that then
  // changes the server's answers (an expired sign-in) meets no late reply of the launch: the
  // version check's, and the configuration's, whose rebuilt tabs' children tab asks for both
  // its lists again.
  void launch() {
    openedBefore_ = ui::Application::shared().openedURLs().size();
    launchApp();
    ASSERT_TRUE(waitWithTheClock([&] {
      if (fnd::UserDefaults::standard().doubleValue(kQLCheckVersionLastTimeKey) <= 0 || tabRebuilds() < 1) return false;
      auto children = std::dynamic_pointer_cast<QLChildActivityViewController>(
          QLAppDelegate::current()->rootViewController()->childActivityNavigationController()->viewControllers().front());
      return children && children->recordTable()->numberOfRows(0) > 0 &&
             children->behaviourTable()->numberOfRows(0) > 0;
    }));
  }

  DemoServer& server() { return *session_->demoServer(); }

  void answerVersion(long type) {
    server().handle("/parent/app/version", [type](const DemoRequest&) {
      return DemoReply::ok({{"type", type},
                            {"downloadUrl", kVersionReloginDownload},
                            {"newFeature", "1. 新增学习乐园\n2. 修复已知问题"}});
    });
  }

  // Twenty seconds of the app's clock, a second at a time, each with a moment of real time
  // for what a request sent in it brings back: the tip of an unusable version comes and goes
  // many times over.
  void passTwentySeconds() {
    for (int second = 0; second < 20; ++second) ASSERT_EQ(run("advance 1s\nwait 100ms\n"), "");
  }

  std::string tipText() const {
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
    }
    return "";
  }

  // Two signed-in requests of the tabs' link form, sent at once, both answered 20003.
  void sendTwoWithExpiredSignIn() {
    server().accounts().expireSignInsOf("13812345678");
    int signOuts = 0;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        kQLUserDidLogoutNotification, nullptr, [&](const fnd::Notification&) { ++signOuts; });
    // Sent through the request layer itself: the link's own completion is not told of answers
    // that come after the sign-in ended.
    const auto answered = std::make_shared<int>(0);
    for (const char* mobile : {"13987654321", "13987650001"}) {
      QLCommonRequest::requestPath(
          "/parent/user/relation-student", std::nullopt,
          fnd::Json{{"mobile", mobile}, {"password", "x"}, {"type", kQLAssociateTypeChildAccount}},
          [answered](const std::shared_ptr<SimRequest>&, const fnd::Json&) { ++*answered; },
          [answered](const std::shared_ptr<SimRequest>&, const fnd::Error&) { ++*answered; });
    }
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return *answered == 2; }, fnd::Seconds(5)));
    EXPECT_EQ(signOuts, 1);
  }

  std::shared_ptr<QLStartLoginViewController> presentedStartScreen() const {
    auto root = QLAppDelegate::current()->rootViewController();
    auto flow = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
    if (!flow || flow->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<QLStartLoginViewController>(flow->viewControllers().front());
  }

  void signInAgainAs(const std::string& mobile, const std::string& password = "quillor123") {
    // A tab's own request can fail on the same expiry; its tip covers the screen, alert
    // included, until it fades, and a tap before then does not reach the button.
    ASSERT_EQ(run("advance 3s\ntap \"确认\"\nadvance 1s\nexpect \"免费注册\"\n"), "");
    auto start = presentedStartScreen();
    ASSERT_TRUE(start);
    // A tab's reply that fails on the expiry later still, on a loaded machine, puts its tip
    // over the start screen after the alert and takes the tap: tap again once it has faded,
    // for as long as the start screen is all the flow shows.
    const auto onlyTheStartScreen = [&] { return start->navigationController()->viewControllers().size() == 1; };
    for (int tap = 0; tap < 5 && onlyTheStartScreen(); ++tap) {
      ASSERT_EQ(run("tap \"登录\"\nadvance 1s\n"), "");
      if (onlyTheStartScreen()) ASSERT_EQ(run("wait 500ms\nadvance 3s\n"), "");
    }
    ASSERT_EQ(run("wait 10s for \"输入手机号\"\ntap \"输入手机号\"\ntype \"" + mobile +
                  "\"\ntap \"输入密码\"\ntype \"" + password + "\"\ntap \"登录\"\n"),
              "");
    // Until her sign-in is in place, however long the server takes; then the start screen
    // goes down.
    auto& users = QLUserService::sharedUserService();
    ASSERT_TRUE(fnd::RunLoop::main().runUntil(
        [&] {
          auto user = users.user();
          return user && user->mobile() == mobile;
        },
        fnd::Seconds(10)));
    ASSERT_EQ(run("advance 1s\n"), "");
  }

  static std::shared_ptr<QLFeedStatusViewController> feedScreen() {
    auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
    return std::dynamic_pointer_cast<QLFeedStatusViewController>(stack->viewControllers().front());
  }

  // The newest status's author as the feed shows it; null while the feed shows no status.
  static std::shared_ptr<ui::Label> newestStatusAuthor() {
    auto cell = std::dynamic_pointer_cast<QLFeedStatusCell>(feedScreen()->feedListView()->cellForRow({0, 0}));
    return cell ? cell->statusHeadView()->authorNameLabel() : nullptr;
  }

  // Launches her, opens 动态 and then the newest status's comments, and waits for its two
  // comments to show: into status_ (its count before, countBeforeOpening_) and comments_.
  void openNewestStatusComments() {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
    ASSERT_TRUE(waitWithTheClock([&] { return newestStatusAuthor() != nullptr; }));
    status_ = feedScreen()->statusService()->layoutItems()[0]->feedStatus();
    countBeforeOpening_ = status_->commentNum();
    feedScreen()->didClickCommentButton(status_);
    ASSERT_EQ(run("advance 1s\n"), "");
    comments_ = std::dynamic_pointer_cast<QLCommentListViewController>(
        QLAppDelegate::current()->rootViewController()->classNewsNavigationController()->topViewController());
    ASSERT_TRUE(comments_);
    ASSERT_TRUE(waitWithTheClock([&] { return comments_->commentListView()->numberOfRows(0) == 2; }));
  }
  std::shared_ptr<QLFeedStatusModel> status_;
  std::int64_t countBeforeOpening_ = 0;
  std::shared_ptr<QLCommentListViewController> comments_;

  // The addresses the app has handed to the system since its launch: the application keeps
  // those of the process's earlier tests too.
  std::vector<std::string> openedSinceLaunch() const {
    const auto& all = ui::Application::shared().openedURLs();
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(openedBefore_), all.end());
  }
  std::size_t openedBefore_ = 0;

  // The signed-in parent's mobile number; empty when nobody is signed in.
  static std::string signedInMobile() {
    auto user = QLUserService::sharedUserService().user();
    return user ? user->mobile() : "";
  }
};

TEST_F(VersionCheckAndReloginTest, AnOfferedUpdateOpensTheAddressOnlyWhenTheParentChoosesIt) {
  answerVersion(1);
  ASSERT_NO_FATAL_FAILURE(launch());
  EXPECT_EQ(requestsTo("/parent/app/version").size(), 1u);
  ASSERT_EQ(run("expect \"更新日志\"\nexpect \"2. 修复已知问题\"\nexpect \"以后再说\"\ntap \"立即更新\"\nadvance 1s\n"), "");
  EXPECT_EQ(openedSinceLaunch(), (std::vector<std::string>{kVersionReloginDownload}));
  EXPECT_NE(run("expect \"更新日志\"\n"), "");
}

TEST_F(VersionCheckAndReloginTest, ARequiredUpdateHasOnlyTheUpdateButton) {
  answerVersion(2);
  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_EQ(run("expect \"更新日志\"\n"), "");
  EXPECT_NE(run("expect \"以后再说\"\n"), "");
  ASSERT_EQ(run("tap \"立即更新\"\nadvance 1s\n"), "");
  EXPECT_EQ(openedSinceLaunch(), (std::vector<std::string>{kVersionReloginDownload}));
}

TEST_F(VersionCheckAndReloginTest, AnUnusableVersionOnAnotherPathShowsItsTipAndChecksOnce) {
  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_EQ(requestsTo("/parent/app/version").size(), 1u);
  server().setFault("/parent/app/config", DemoFault::code(10005));
  QLConfigService::sharedConfigService().getAppConfig();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return tipText() == "当前版本不可用，需要更新至最新版本"; },
                                            fnd::Seconds(5)));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return requestsTo("/parent/app/version").size() == 2; },
                                            fnd::Seconds(5)));
  ASSERT_NO_FATAL_FAILURE(passTwentySeconds());
  EXPECT_EQ(requestsTo("/parent/app/version").size(), 2u);
}

TEST_F(VersionCheckAndReloginTest, AnUnusableVersionAnsweredToTheVersionCheckItselfAsksNoMore) {
  server().setFault("/parent/app/version", DemoFault::code(10005));
  launchApp();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return tipText() == "当前版本不可用，需要更新至最新版本"; },
                                            fnd::Seconds(5)));
  ASSERT_NO_FATAL_FAILURE(passTwentySeconds());
  EXPECT_LE(requestsTo("/parent/app/version").size(), 2u);
  EXPECT_FALSE(QLCheckUpdate::updateAlert());
}

TEST_F(VersionCheckAndReloginTest, AnExpiredSignInSignsOutOnceAndTheSameParentKeepsHerTabs) {
  ASSERT_NO_FATAL_FAILURE(launch());
  auto root = QLAppDelegate::current()->rootViewController();
  ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
  ASSERT_EQ(root->selectedIndex(), 1u);
  auto pushed = std::make_shared<ui::ViewController>();
  root->classNewsNavigationController()->pushViewController(pushed, false);

  ASSERT_NO_FATAL_FAILURE(sendTwoWithExpiredSignIn());
  EXPECT_FALSE(QLUserService::sharedUserService().userAvailable());
  ASSERT_EQ(run("advance 1s\nexpect \"登录信息已失效，需重新登录\"\n"), "");
  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  EXPECT_EQ(signedInMobile(), "13812345678");
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // Her stacks stay as she left them.
  EXPECT_EQ(root->classNewsNavigationController()->topViewController(), pushed);
  EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
}

TEST_F(VersionCheckAndReloginTest, AnotherParentAfterAnExpiredSignInGetsFreshTabs) {
  ASSERT_NO_FATAL_FAILURE(launch());
  auto root = QLAppDelegate::current()->rootViewController();
  ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
  root->classNewsNavigationController()->pushViewController(std::make_shared<ui::ViewController>(), false);

  ASSERT_NO_FATAL_FAILURE(sendTwoWithExpiredSignIn());
  ASSERT_EQ(run("advance 1s\n"), "");
  // One alert for both replies.
  EXPECT_EQ(session_->driver().find("登录信息已失效，需重新登录").size(), 1u);
  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13712345678"));
  EXPECT_EQ(signedInMobile(), "13712345678");
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(root->selectedIndex(), 0u);
  EXPECT_EQ(root->classNewsNavigationController()->viewControllers().size(), 1u);
  EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
}

// The pull's room above the list goes with the sign-out's emptied feed: when she is back, her
// newest status starts below the bar of new replies, its author and time in sight.
TEST_F(VersionCheckAndReloginTest, AFeedPullThatMeetsTheExpiryLeavesTheNewestStatusBelowTheBarOnceSignedInAgain) {
  ASSERT_NO_FATAL_FAILURE(launch());
  ASSERT_EQ(run("tap \"动态\"\nwait 30s for \"您有3条新消息\"\nadvance 1s\n"), "");
  auto author = newestStatusAuthor();
  ASSERT_TRUE(author);
  ASSERT_EQ(author->text(), "王老师");
  EXPECT_EQ(ui::CoverTest::coverAt(*author, ui::CoverTest::screenCentre(*author)), nullptr);

  server().accounts().expireSignInsOf("13812345678");
  ASSERT_EQ(run("drag 187 200 187 500 600ms\nwait 10s for \"登录信息已失效，需重新登录\"\n"), "");
  const int rebuilds = tabRebuilds();
  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  // The configuration fetched after her sign-in leaves her on 动态.
  ASSERT_TRUE(waitWithTheClock([&] { return tabRebuilds() > rebuilds; }));
  ASSERT_EQ(run("wait 30s for \"您有3条新消息\"\nadvance 1s\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return newestStatusAuthor() != nullptr; }));
  ASSERT_EQ(run("screenshot " + shot("feed-after-signing-in-again.png") + "\n"), "");
  author = newestStatusAuthor();
  EXPECT_EQ(author->text(), "王老师");
  auto cover = ui::CoverTest::coverAt(*author, ui::CoverTest::screenCentre(*author));
  EXPECT_EQ(cover, nullptr) << ui::CoverTest::describe(*cover);
  EXPECT_EQ(feedScreen()->feedListView()->contentOffset(), (gfx::Point{0, -100}));
}

// Her comment is answered with the expiry of her sign-in, a refusal: the screen shows nothing of
// its own over the relogin alert, and once she has signed in again it still holds her text, and
// 发送 sends it at once.
TEST_F(VersionCheckAndReloginTest, ACommentMetByTheExpirySendsItsTextOnceSheHasSignedInAgain) {
  ASSERT_NO_FATAL_FAILURE(launch());
  auto root = QLAppDelegate::current()->rootViewController();
  ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return newestStatusAuthor() != nullptr; }));
  auto feed = feedScreen();
  feed->didClickCommentButton(feed->statusService()->layoutItems()[0]->feedStatus());
  ASSERT_EQ(run("advance 1s\n"), "");
  auto stack = root->classNewsNavigationController();
  auto comments = std::dynamic_pointer_cast<QLCommentListViewController>(stack->topViewController());
  ASSERT_TRUE(comments);
  ASSERT_TRUE(waitWithTheClock([&] { return comments->commentListView()->numberOfRows(0) == 2; }));

  const auto shownBefore = comments->commentListService()->commentLists().front();
  server().accounts().expireSignInsOf("13812345678");
  ASSERT_EQ(run("type \"谢谢老师，辛苦了\"\ntap \"发送\"\nwait 10s for \"登录信息已失效，需重新登录\"\nadvance 1s\n"), "");
  EXPECT_EQ(requestsTo("/parent/fragment/create-comment").size(), 1u);
  EXPECT_EQ(tipText(), "");
  const int rebuilds = tabRebuilds();
  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  ASSERT_EQ(stack->topViewController(), comments);
  // The configuration fetched after her sign-in leaves her where she was.
  ASSERT_TRUE(waitWithTheClock([&] { return tabRebuilds() > rebuilds; }));
  EXPECT_EQ(root->selectedIndex(), 1u);
  // Nothing tells whether it was taken: the list is as before.
  EXPECT_EQ(comments->commentListService()->commentLists().front(), shownBefore);
  ASSERT_EQ(run("advance 1s\nexpect \"谢谢老师，辛苦了\"\ntap \"发送\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] {
    const auto& listed = comments->commentListService()->commentLists();
    return !listed.empty() && listed.front()->content() == "谢谢老师，辛苦了";
  }));
  ASSERT_EQ(run("advance 1s\nscreenshot " + shot("comment-sent-after-signing-in-again.png") + "\n"), "");
  const auto sent = requestsTo("/parent/fragment/create-comment");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].body["message"], "谢谢老师，辛苦了");
  EXPECT_EQ(comments->chatBoxView()->inputTextView()->text(), "");
  EXPECT_EQ(comments->commentListView()->numberOfRows(0), 3u);
}

// The run: her earlier "收到，谢谢王老师" is on the status, and the same words sent again
// are answered with the expiry. That refusal posted nothing: once she has signed in again the
// text is still in the box, the status's count has not moved, and 发送 posts it, once.
TEST_F(VersionCheckAndReloginTest, ACommentRefusedWithTheExpiryKeepsItsTextAndPostsOnceAfterHerReturn) {
  ASSERT_NO_FATAL_FAILURE(openNewestStatusComments());
  const auto status = status_;
  const auto comments = comments_;
  const std::int64_t countBefore = countBeforeOpening_;
  auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
  const std::string text = "收到，谢谢王老师";
  const auto input = comments->chatBoxView()->inputTextView();
  ASSERT_EQ(run("type \"" + text + "\"\ntap \"发送\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return input->text().empty() && comments->commentListView()->numberOfRows(0) == 3; }));
  ASSERT_EQ(status->commentNum(), countBefore + 1);

  server().setFault("/parent/fragment/create-comment", DemoFault::code(20003, "登录信息已失效"));
  input->becomeFirstResponder();
  ASSERT_EQ(run("advance 1s\ntype \"" + text +
                "\"\ntap \"发送\"\nwait 10s for \"登录信息已失效，需重新登录\"\nadvance 1s\n"),
            "");
  EXPECT_EQ(requestsTo("/parent/fragment/create-comment").size(), 2u);
  server().clearFault("/parent/fragment/create-comment");
  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  ASSERT_EQ(stack->topViewController(), comments);
  ASSERT_EQ(run("advance 1s\nexpect \"" + text + "\"\nscreenshot " + shot("comment-refused-kept-after-her-return.png") + "\n"), "");
  EXPECT_EQ(input->text(), text);
  // Once on the server, as in the list.
  const auto onTheServer = [&] {
    const std::string body = server().feed().commentList(QLUserService::sharedUserService().user()->token(), status->fragmentID(), "0").body;
    std::size_t count = 0;
    for (auto at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++count;
    return count;
  };
  EXPECT_EQ(onTheServer(), 1u);

  ASSERT_EQ(run("tap \"发送\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return input->text().empty(); }));
  const auto sent = requestsTo("/parent/fragment/create-comment");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].body["message"], text);
  EXPECT_EQ(onTheServer(), 2u);
  const auto& listed = comments->commentListService()->commentLists();
  EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [&](const auto& comment) { return comment->content() == text; }), 2);
}

// The server takes her comment at once, but its answer is held on its way back while another
// request of hers meets the expiry; she signs in again before the answer comes, so it is
// dropped. The list asked for then shows her comment, once: the bar is emptied and 发送 posts
// nothing more. She is still on 动态, on the comment screen.
TEST_F(VersionCheckAndReloginTest, ACommentTakenButAnsweredAfterHerReturnShowsOnceAndEmptiesTheBar) {
  ASSERT_NO_FATAL_FAILURE(openNewestStatusComments());
  auto root = QLAppDelegate::current()->rootViewController();
  const auto status = status_;
  const auto comments = comments_;
  auto stack = root->classNewsNavigationController();

  const std::string text = "谢谢老师，辛苦了";
  const auto serverHasIt = [&] {
    auto user = QLUserService::sharedUserService().user();
    return user && server().feed().commentList(user->token(), status->fragmentID(), "0").body.find(text) != std::string::npos;
  };
  const std::string herOldToken = QLUserService::sharedUserService().user()->token();
  auto& transport = holdRepliesTo({"/parent/fragment/create-comment"});
  ASSERT_EQ(run("type \"" + text + "\"\ntap \"发送\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/fragment/create-comment").size() == 1; }));
  ASSERT_NO_FATAL_FAILURE(expireHerSignInOnARequest());

  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  transport.markSignIn();
  ASSERT_TRUE(serverHasIt()) << "the server took the comment before her return";
  transport.releaseHeld();
  ASSERT_TRUE(waitWithTheClock([&] { return transport.everyHeldReplyHandedOn(herOldToken); }));
  EXPECT_EQ(transport.heldRepliesOf(herOldToken), (std::pair<int, int>{1, 1}))
      << "the comment's answer came after her return";
  ASSERT_EQ(stack->topViewController(), comments);
  EXPECT_EQ(comments->chatBoxView()->inputTextView()->text(), text);

  ASSERT_TRUE(waitWithTheClock([&] { return comments->chatBoxView()->inputTextView()->text().empty(); }));
  const auto& listed = comments->commentListService()->commentLists();
  ASSERT_EQ(comments->commentListView()->numberOfRows(0), 3u);
  EXPECT_EQ(listed.front()->content(), text);
  EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [&](const auto& comment) { return comment->content() == text; }), 1);
  EXPECT_EQ(root->selectedIndex(), 1u);
  ASSERT_EQ(run("advance 1s\nexpect \"" + text + "\"\nscreenshot " + shot("comment-taken-before-her-return.png") + "\n"), "");
  // The bar is empty: 发送 is refused on the spot and sends nothing.
  ASSERT_EQ(run("tap \"发送\"\nadvance 1s\nexpect \"回复内容不能为空哦\"\n"), "");
  EXPECT_EQ(requestsTo("/parent/fragment/create-comment").size(), 1u);
  EXPECT_EQ(comments->commentListView()->numberOfRows(0), 3u);
}


// Her comment goes before the list's first page has come: the page is held on its way back, the
// server takes the comment, and its answer is held too. Another request of hers meets the
// expiry, and both answers come after it, before her return: the bar empties as the comment's
// lands. Once she has signed in again the list shows her comment once, 发送 posts nothing more,
// and 动态 counts it once.
TEST_F(VersionCheckAndReloginTest, ACommentSentBeforeTheListAndAnsweredAfterTheExpiryShowsOnceAndEmptiesTheBar) {
  ASSERT_NO_FATAL_FAILURE(launch());
  auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
  ASSERT_EQ(run("tap \"动态\"\nadvance 1s\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return newestStatusAuthor() != nullptr; }));
  const auto status = feedScreen()->statusService()->layoutItems()[0]->feedStatus();
  const std::string statusID = status->fragmentID();
  const std::int64_t countBefore = status->commentNum();
  const std::string herOldToken = QLUserService::sharedUserService().user()->token();
  auto& transport = holdRepliesTo({"/parent/fragment/get-comment-list", "/parent/fragment/create-comment"});
  feedScreen()->didClickCommentButton(status);
  ASSERT_EQ(run("advance 1s\n"), "");
  auto comments = std::dynamic_pointer_cast<QLCommentListViewController>(stack->topViewController());
  ASSERT_TRUE(comments);
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/fragment/get-comment-list").size() == 1; }));
  EXPECT_EQ(comments->commentListView()->numberOfRows(0), 0u);

  const std::string text = "谢谢老师，辛苦了";
  const auto input = comments->chatBoxView()->inputTextView();
  ASSERT_EQ(run("type \"" + text + "\"\ntap \"发送\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/fragment/create-comment").size() == 1; }));
  ASSERT_NO_FATAL_FAILURE(expireHerSignInOnARequest());
  transport.releaseHeld();
  ASSERT_TRUE(waitWithTheClock([&] { return transport.everyHeldReplyHandedOn(herOldToken); }));
  ASSERT_TRUE(waitWithTheClock([&] { return input->text().empty(); }));
  EXPECT_EQ(comments->commentListView()->numberOfRows(0), 0u);

  const int rebuilds = tabRebuilds();
  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  ASSERT_TRUE(waitWithTheClock([&] { return tabRebuilds() > rebuilds; }));
  ASSERT_EQ(stack->topViewController(), comments);
  ASSERT_TRUE(waitWithTheClock([&] { return comments->commentListView()->numberOfRows(0) == 3; }));
  const auto& listed = comments->commentListService()->commentLists();
  EXPECT_EQ(listed.front()->content(), text);
  EXPECT_EQ(std::count_if(listed.begin(), listed.end(), [&](const auto& comment) { return comment->content() == text; }), 1);
  EXPECT_EQ(input->text(), "");
  ASSERT_EQ(run("advance 1s\nexpect \"" + text + "\"\nscreenshot " + shot("comment-before-the-list-after-her-return.png") + "\n"), "");
  ASSERT_EQ(run("tap \"发送\"\nadvance 1s\nexpect \"回复内容不能为空哦\"\ntap \"知道了\"\nadvance 1s\n"), "");
  EXPECT_EQ(requestsTo("/parent/fragment/create-comment").size(), 1u);

  ASSERT_EQ(run("back\nadvance 1s\n"), "");
  ASSERT_EQ(stack->viewControllers().size(), 1u);
  const auto countOnTheFeed = [&]() -> std::int64_t {
    auto service = feedScreen()->statusService();
    const std::size_t index = service->indexOfStatusWithStatusID(statusID);
    return index == QLFeedStatusService::kNotFound ? -1 : service->layoutItems()[index]->feedStatus()->commentNum();
  };
  ASSERT_TRUE(waitWithTheClock([&] { return countOnTheFeed() >= 0; }));
  EXPECT_EQ(countOnTheFeed(), countBefore + 1);
  ASSERT_EQ(run("expect \"共" + std::to_string(countBefore + 1) + "条评论\"\n"), "");
}

// Her feedback is taken, but its answer is held on its way back while another request of hers
// meets the expiry, and comes before her return: nobody is told anything then. Once she has
// signed in again the screen thanks her and is gone, as after the answer; it was posted once.
TEST_F(VersionCheckAndReloginTest, FeedbackAnsweredAfterTheExpiryIsThankedForAtHerReturnAndPostedOnce) {
  ASSERT_NO_FATAL_FAILURE(launch());
  auto mine = QLAppDelegate::current()->rootViewController()->mineNavigationController();
  ASSERT_EQ(run("tap \"我的\"\nadvance 1s\ntap \"意见反馈\"\nadvance 1s\n"), "");
  auto feedback = std::dynamic_pointer_cast<QLSuggestionViewController>(mine->topViewController());
  ASSERT_TRUE(feedback);
  const std::string herOldToken = QLUserService::sharedUserService().user()->token();
  auto& transport = holdRepliesTo({"/parent/user/feedback"});
  const std::string message = "希望多些口算练习";
  ASSERT_EQ(run("tap \"请输入你的宝贵意见\"\ntype \"" + message + "\"\ntap \"提交\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/user/feedback").size() == 1; }));
  ASSERT_NO_FATAL_FAILURE(expireHerSignInOnARequest());
  transport.releaseHeld();
  ASSERT_TRUE(waitWithTheClock([&] { return transport.everyHeldReplyHandedOn(herOldToken); }));
  ASSERT_EQ(run("advance 1s\n"), "");
  EXPECT_EQ(tipText(), "");
  EXPECT_EQ(mine->topViewController(), feedback);

  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  ASSERT_TRUE(waitWithTheClock([&] { return mine->viewControllers().size() == 1; }));
  EXPECT_EQ(requestsTo("/parent/user/feedback").size(), 1u);
  EXPECT_EQ(server().feedback().messages(), (std::vector<DemoFeedback::Message>{{"13812345678", message}}));
}

// Her password change is taken, but its answer is held on its way back while another request of
// hers meets the expiry, and comes while the relogin alert is up: a card over the alert says the
// new password holds, and her fields are emptied. She signs in again with the new password; 修改密码 is gone
// as after the answer, and the change was sent once.
TEST_F(VersionCheckAndReloginTest, APasswordChangeAnsweredAfterTheExpirySaysSoAndSheSignsInWithTheNewOne) {
  ASSERT_NO_FATAL_FAILURE(launch());
  auto mine = QLAppDelegate::current()->rootViewController()->mineNavigationController();
  ASSERT_EQ(run("tap \"我的\"\nadvance 1s\ntap \"设置\"\nadvance 1s\ntap \"修改密码\"\nadvance 1s\n"), "");
  auto password = std::dynamic_pointer_cast<QLModifyPasswordVC>(mine->topViewController());
  ASSERT_TRUE(password);
  const std::string herOldToken = QLUserService::sharedUserService().user()->token();
  auto& transport = holdRepliesTo({"/parent/user/modify-password"});
  ASSERT_EQ(run("tap \"输入原密码\"\ntype \"quillor123\"\ntap \"输入新密码\"\ntype \"n3wpass12\"\n"
                "tap \"再次输入新密码\"\ntype \"n3wpass12\"\ntap \"保存\"\n"),
            "");
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/user/modify-password").size() == 1; }));
  ASSERT_NO_FATAL_FAILURE(expireHerSignInOnARequest());
  transport.releaseHeld();
  // Over the relogin alert, where she reads it first.
  ASSERT_EQ(run("wait 10s for \"密码已修改，请用新密码登录\"\nadvance 1s\nscreenshot " +
                shot("password-changed-over-the-relogin-alert.png") + "\ntap \"知道了\"\nadvance 1s\n"),
            "");
  ASSERT_TRUE(waitWithTheClock([&] { return transport.everyHeldReplyHandedOn(herOldToken); }));
  for (const auto& field : {password->originalPasswordTextField(), password->passwordTextField(),
                            password->comfirmPasswordTextField()}) {
    EXPECT_EQ(field->text(), "");
  }

  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678", "n3wpass12"));
  ASSERT_TRUE(waitWithTheClock([&] { return mine->topViewController() != password; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<QLMineSettingViewController>(mine->topViewController()));
  EXPECT_EQ(requestsTo("/parent/user/modify-password").size(), 1u);
}

// The same app on the phone and on the iPad, whose return goes through other transitions, with
// one picture in the device's photo folder.
class VersionCheckAndReloginOnEachDeviceTest : public VersionCheckAndReloginTest,
                                               public ::testing::WithParamInterface<ui::ScreenClass> {
 protected:
  void SetUp() override {
    sim::Options options = withOnePhoto();
    options.device = GetParam();
    ASSERT_NO_FATAL_FAILURE(startSession(options));
  }
};

// Her feedback is taken, and its answer lands while nobody is signed in. Once she has signed in
// again the screen she comes back to thanks her: 提交成功 appears once the start screen has
// gone, once.
TEST_P(VersionCheckAndReloginOnEachDeviceTest, FeedbackTakenBeforeHerReturnIsThankedForOnTheScreenSheComesBackTo) {
  launch();
  auto root = QLAppDelegate::current()->rootViewController();
  auto mine = root->mineNavigationController();
  ASSERT_EQ(run("tap \"我的\"\nadvance 1s\ntap \"意见反馈\"\nadvance 1s\n"), "");
  ASSERT_TRUE(std::dynamic_pointer_cast<QLSuggestionViewController>(mine->topViewController()));
  const std::string herOldToken = QLUserService::sharedUserService().user()->token();
  auto& transport = holdRepliesTo({"/parent/user/feedback"});
  ASSERT_EQ(run("tap \"请输入你的宝贵意见\"\ntype \"希望多些口算练习\"\ntap \"提交\"\n"), "");
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/user/feedback").size() == 1; }));
  ASSERT_NO_FATAL_FAILURE(expireHerSignInOnARequest());
  transport.releaseHeld();
  ASSERT_TRUE(waitWithTheClock([&] { return transport.everyHeldReplyHandedOn(herOldToken); }));

  // Each tip as it appears: its text, and whether the start screen had gone by then.
  auto& center = fnd::NotificationCenter::defaultCenter();
  const auto text = [](const fnd::Notification& n) {
    return n.userInfo.is_object() ? n.userInfo.value(SimOverlay::kLabelTextUserInfoKey, "") : std::string();
  };
  std::vector<std::pair<std::string, bool>> tipsShown;
  auto shown = center.addObserver(SimOverlay::kDidAppearNotification, nullptr, [&](const fnd::Notification& n) {
    tipsShown.emplace_back(text(n), root->presentedViewController() == nullptr);
  });
  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  ASSERT_TRUE(waitWithTheClock([&] { return mine->viewControllers().size() == 1 && !root->presentedViewController(); }));
  ASSERT_TRUE(waitWithTheClock([&] {
    return std::count(tipsShown.begin(), tipsShown.end(), std::pair<std::string, bool>{"提交成功", true}) == 1;
  }));
  ASSERT_EQ(run("screenshot " + shot(std::string("feedback-thanked-at-her-return-") +
                                     (GetParam() == ui::ScreenClass::iPad ? "ipad" : "phone") + ".png") + "\n"),
            "");
  EXPECT_EQ(requestsTo("/parent/user/feedback").size(), 1u);
}

// Her new avatar is taken by the server, but the answer to its registration is held on its way
// back while another request of hers meets the expiry, and is still held when she has signed in
// again. At her return nothing is made again; the answer lands after it and tells her the
// avatar is stored: one upload and one registration reached the server.
TEST_P(VersionCheckAndReloginOnEachDeviceTest, ATakenAvatarAnsweredAfterHerReturnIsUploadedAndRegisteredOnce) {
  launch();
  auto mine = QLAppDelegate::current()->rootViewController()->mineNavigationController();
  ASSERT_EQ(run("tap \"我的\"\nadvance 1s\ntap \"设置\"\nadvance 1s\n"), "");
  auto settings = std::dynamic_pointer_cast<QLMineSettingViewController>(mine->topViewController());
  ASSERT_TRUE(settings);
  const std::string herOldToken = QLUserService::sharedUserService().user()->token();
  auto& transport = holdRepliesTo({"/parent/user/modify-info"});
  ASSERT_EQ(run("tap \"更换头像\"\nadvance 1s\ntap \"相册\"\nadvance 1s\n"), "");
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(settings->presentedViewController());
  ASSERT_TRUE(picker);
  auto grid = std::dynamic_pointer_cast<ui::ImagePickerGridViewController>(picker->topViewController());
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->thumbnails().size(), 1u);
  ui::TouchDriver::tap(*grid->thumbnails()[0]);
  ASSERT_TRUE(waitWithTheClock([&] { return requestsTo("/parent/user/modify-info").size() == 1; }));
  const std::string address = requestsTo("/parent/user/modify-info")[0].body.value("headphoto", "");
  ASSERT_NO_FATAL_FAILURE(expireHerSignInOnARequest());

  ASSERT_NO_FATAL_FAILURE(signInAgainAs("13812345678"));
  ASSERT_EQ(mine->topViewController(), settings);
  ASSERT_EQ(run("advance 1s\nwait 500ms\nadvance 1s\n"), "");
  EXPECT_EQ(requestsTo("/storage/upload").size(), 1u) << "nothing is made again before the answer";
  transport.markSignIn();
  transport.releaseHeld();
  ASSERT_TRUE(waitWithTheClock([&] { return transport.everyHeldReplyHandedOn(herOldToken); }));
  EXPECT_EQ(transport.heldRepliesOf(herOldToken), (std::pair<int, int>{1, 1}));
  ASSERT_TRUE(waitWithTheClock([&] { return tipText() == "头像更新成功"; }));
  ASSERT_EQ(run("advance 3s\nwait 500ms\nadvance 3s\n"), "");
  EXPECT_EQ(requestsTo("/storage/upload").size(), 1u);
  ASSERT_EQ(requestsTo("/parent/user/modify-info").size(), 1u);
  auto user = QLUserService::sharedUserService().user();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->avatar(), address);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndIPad, VersionCheckAndReloginOnEachDeviceTest,
                         ::testing::Values(ui::ScreenClass::iPhone6, ui::ScreenClass::iPad),
                         [](const ::testing::TestParamInfo<ui::ScreenClass>& info) {
                           return info.param == ui::ScreenClass::iPad ? std::string("OnIPad") : std::string("OnThePhone");
                         });

}  // namespace
