/*
 * Gives the hand-over tests their shared steps: signing a parent in from the start screen, making
 * one get-user-info reply a fault, sending one more request as a marker that earlier replies have
 * landed, and gathering every view tree the app holds. lookAtEveryView takes the windows first,
 * then the root's chain of presented screens, then every loaded screen of the five tab stacks.
 * collect and the set it fills make each view count once, so its dump, view set and picture
 * addresses hold no repeats. expectNoneShown searches that dump line by line for texts that must
 * be gone.
 */
#include "tests/e2e/NextParentApp.h"

#include "app/QLAppDelegate.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/AppDriver.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/ViewTreeDump.h"
#include "ui/Window.h"
#include "webimage/ImageView+WebImage.h"

namespace qltest {

const std::vector<std::string> kHerTexts = {"李静", "13812345678", "王小雨", "20以内进位加法", "积极发言",
                                            "口算接力赛", "三年级", "87%", "1260", "已学知识点", "近7日"};
const char* const kHerAvatar = "avatars/100284.png";

namespace {

void collect(const std::shared_ptr<ui::View>& view, std::set<const ui::View*>& all,
             std::vector<std::string>& pictures) {
  // insert reports false for a view already seen, so a subtree reachable from two trees is walked
  // only once.
  if (!all.insert(view.get()).second) return;
  if (auto image = dynamic_cast<const ui::ImageView*>(view.get())) pictures.push_back(webimage::imageURL(*image));
  for (const auto& subview : view->subviews()) collect(subview, all, pictures);
}

}  // namespace

std::shared_ptr<QLRootViewController> NextParentApp::root() const {
  return QLAppDelegate::current()->rootViewController();
}

void NextParentApp::signInFromTheStartScreen(const std::string& mobile) {
  // Counted before the taps, so the wait below needs a rebuild caused by this sign-in, not an
  // earlier one.
  const int rebuilds = tabRebuilds();
  std::string shown;
  // The visible texts are gathered only to explain a failure when 登录 cannot be tapped.
  for (const auto& text : session_->driver().visibleTexts()) shown += " \"" + text + "\"";
  ASSERT_EQ(run("tap \"登录\"\nadvance 1s\n"), "") << "登录 is not in reach; shown:" << shown;
  ASSERT_EQ(run("wait 10s for \"输入手机号\"\ntap \"输入手机号\"\ntype \"" + mobile +
                "\"\ntap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"),
            "");
  ASSERT_TRUE(waitWithTheClock([&] {
    auto user = QLUserService::sharedUserService().user();
    // Both must hold: the stored user is `mobile`, and the tabs rebuilt after that count; with 3
    // before, this waits for 4 or more.
    return user && user->mobile() == mobile && tabRebuilds() > rebuilds;
  }));
  ASSERT_EQ(run("advance 1s\n"), "");
}

void NextParentApp::answerWithTheExpiry() {
  const std::string path = "/parent/user/get-user-info";
  session_->demoServer()->setFault(path, DemoFault::code(20003));
  // Shared so the callbacks hold the flag themselves; both the success and the error callback set
  // it, whichever way the faulted reply lands.
  const auto answered = std::make_shared<bool>(false);
  QLCommonRequest::requestPathQueryParam(
      path, std::nullopt, fnd::Json::object(),
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Json&) { *answered = true; },
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Error&) { *answered = true; });
  ASSERT_TRUE(waitWithTheClock([&] { return *answered; }));
  // Cleared only once the reply came, so later requests to the path get normal answers.
  session_->demoServer()->clearFault(path);
}

std::shared_ptr<const bool> NextParentApp::sendOneRoundThroughTheServer() {
  auto answered = std::make_shared<bool>(false);
  QLCommonRequest::requestPathQueryParam(
      "/parent/app/version", std::nullopt, fnd::Json::object(),
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Json&) { *answered = true; },
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Error&) { *answered = true; });
  // Returned before any answer; callers poll it with waitWithTheClock.
  return answered;
}

NextParentApp::EveryView NextParentApp::lookAtEveryView() const {
  std::vector<std::shared_ptr<ui::View>> trees;
  for (const auto& window : ui::Application::shared().windows()) trees.push_back(window);
  auto r = root();
  for (auto shown = r->presentedViewController(); shown; shown = shown->presentedViewController()) {
    // Only loaded views are taken, for presented screens and tab screens alike.
    if (shown->isViewLoaded()) trees.push_back(shown->view());
  }
  for (const auto& stack : {r->childActivityNavigationController(), r->classNewsNavigationController(),
                            r->studyAnalyticsNavigationController(), r->learningParkNavigationController(),
                            r->mineNavigationController()}) {
    for (const auto& screen : stack->viewControllers()) {
      if (screen->isViewLoaded()) trees.push_back(screen->view());
    }
  }
  EveryView every;
  for (const auto& tree : trees) {
    // A presented screen's view, or a tab's, is in a window too: each tree once.
    if (every.views.count(tree.get())) continue;
    every.dump += ui::ViewTreeDump::dump(*tree);
    collect(tree, every.views, every.pictures);
  }
  return every;
}

void NextParentApp::expectNoneShown(const std::string& dump, const std::vector<std::string>& texts) {
  for (const auto& text : texts) {
    const std::size_t at = dump.find(text);
    if (at == std::string::npos) continue;
    // With no newline before the match, rfind gives npos and npos + 1 wraps to 0, the dump's
    // start; a missing newline after the match makes substr run to the end.
    const std::size_t lineStart = dump.rfind('\n', at) + 1;
    ADD_FAILURE() << "\"" << text << "\" shows: " << dump.substr(lineStart, dump.find('\n', at) - lineStart);
  }
}

}  // namespace qltest
