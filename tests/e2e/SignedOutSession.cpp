/*
 * Implements the signed-out fixture. SetUp starts a session with nobody signed in and feeds the
 * demo server's SMS listener into a mutex-guarded list. It calls beforeLaunch and only then
 * launches, so overrides can install server answers that the launch asks for. The helpers read the
 * app's state: shown overlays give the tip text and whether a loading is up, the chain of
 * presentations gives the top page, and the request log tells what the server saw.
 * expectEachFaultKeepsThePage drives three faults through one path and script, and smsCode takes a
 * code from the latest message.
 */
#include "tests/e2e/SignedOutSession.h"

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "fnd/RunLoop.h"
#include "kit/SimOverlay.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

void SignedOutSessionTest::SetUp() {
  // Past the first-run guide, as every launch after the first of this version.
  ASSERT_NO_FATAL_FAILURE(startSession({}, Parent::Nobody));
  // The server's threads deliver the codes.
  session_->demoServer()->setSmsListener([this](const std::string& mobile, const std::string& text) {
    // The listener runs on server threads while smsCode reads on the main thread, so both take the
    // mutex.
    std::lock_guard lock(smsMutex_);
    sms_.emplace_back(mobile, text);
  });
  beforeLaunch();
  launchApp();
}

bool SignedOutSessionTest::serverSaw(const std::string& path, std::size_t count) const {
  // False when 30 s pass first; count is a minimum, so extra requests still pass.
  return fnd::RunLoop::main().runUntil([&] { return requestsTo(path).size() >= count; },
                                       fnd::Seconds(30));
}

std::string SignedOutSessionTest::tipText() {
  for (const auto& overlay : SimOverlay::shownOverlays()) {
    // The first overlay with a non-empty label wins.
    if (overlay->label() && !overlay->label()->text().empty()) return overlay->label()->text();
  }
  return "";
}

bool SignedOutSessionTest::loadingShown() {
  for (const auto& overlay : SimOverlay::shownOverlays()) {
    // Any overlay with no label or an empty one counts as a loading, even when a tip shows beside
    // it.
    if (!overlay->label() || overlay->label()->text().empty()) return true;
  }
  return false;
}

std::shared_ptr<ui::ViewController> SignedOutSessionTest::topPage() {
  std::shared_ptr<ui::ViewController> controller = QLAppDelegate::current()->rootViewController();
  while (controller->presentedViewController()) controller = controller->presentedViewController();
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(controller);
  return navigation ? navigation->topViewController() : controller;
}

void SignedOutSessionTest::expectEachFaultKeepsThePage(const std::string& path, const std::string& script,
                                                       const std::shared_ptr<ui::ViewController>& page,
                                                       const ui::Control& control) {
  struct Case {
    const char* name;
    DemoFault fault;
    const char* text;
  };
  const Case cases[] = {
      {"code", DemoFault::code(30001, "服务繁忙"), "服务繁忙"},
      {"malformed", DemoFault::malformed(), "数据请求失败"},
      {"drop", DemoFault::drop(), "数据请求失败"},
  };
  // Cases run in turn on the same page; each ends by advancing 3 s so its tip is gone before the
  // next script taps.
  for (const auto& c : cases) {
    SCOPED_TRACE(path + ", " + c.name);
    session_->demoServer()->setFault(path, c.fault);
    ASSERT_EQ(run(script), "");
    // The reply comes in real time; the clock stands still until it has, so the tip it brings
    // cannot time out unseen.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return !tipText().empty(); }, fnd::Seconds(30)));
    EXPECT_EQ(tipText(), c.text);
    // The loading fades out under the tip.
    ASSERT_EQ(run("advance 500ms\n"), "");
    EXPECT_EQ(tipText(), c.text);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(topPage(), page);
    EXPECT_TRUE(control.isEnabled());
    // The tip goes; the page takes touches again.
    ASSERT_EQ(run("advance 3s\n"), "");
  }
  // Cleared after all three cases, so the path answers normally for the rest of the test.
  session_->demoServer()->clearFault(path);
}

std::string SignedOutSessionTest::smsCode(const std::string& mobile, std::size_t count) {
  auto received = [&] {
    std::lock_guard lock(smsMutex_);
    std::vector<std::string> texts;
    for (const auto& [to, text] : sms_) {
      if (to == mobile) texts.push_back(text);
    }
    return texts;
  };
  // The result of the wait is not used; the size check below decides.
  fnd::RunLoop::main().runUntil([&] { return received().size() >= count; }, fnd::Seconds(30));
  auto texts = received();
  if (texts.size() < count) return "";
  // "您的验证码是123456，…": the first run of six digits.
  const std::string& text = texts.back();
  // substr takes six characters from the first digit, or fewer if the text ends first; with count
  // 2 and three texts already received, the third and latest is read.
  const std::size_t at = text.find_first_of("0123456789");
  return at == std::string::npos ? "" : text.substr(at, 6);
}
