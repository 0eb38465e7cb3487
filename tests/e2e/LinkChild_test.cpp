/*
 * Signs in a parent with no child linked from a fresh launch, then links a pupil through the
 * association form presented over the root, checking the demo server's logged request, its account
 * record and the app user's associate flag. SetUp scripts the sign-in and waits for the second tab
 * rebuild and the link prompt. The helpers read the form from the presented navigation stack,
 * count text-less loading overlays and build the form-filling script. The refusal test keeps one
 * form object across its cases and runs the unfaulted cases first, so they meet the server's own
 * refusals. A slow reply comes last and is the only case that links the pupil.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>


#include <filesystem>
#include <string>
#include <vector>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "core/model/QLUser.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociateView.h"
#include "features/account/QLAssociationSteps.h"
#include "features/account/QLAssociationViewController.h"
#include "fnd/RunLoop.h"
#include "kit/SimOverlay.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace {

// The demo parent 张伟, who has no child linked, signed in through the start screen of a
// fresh launch, against the session's own demo server.
class LinkChildTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    // With nobody signed in the start screen shows, and its 登录 leads to the sign-in form this
    // script fills and submits.
    ASSERT_NO_FATAL_FAILURE(startApp({}, Parent::Nobody));
    ASSERT_EQ(run("advance 20ms\ntap \"登录\"\nadvance 1s\ntap \"输入手机号\"\ntype \"13712345678\"\n"
                  "tap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"),
              "");
    // The configuration asked for with the sign-in rebuilds the tabs, prompt and all.
    ASSERT_TRUE(waitWithTheClock([&] { return tabRebuilds() == 2; }));
    // The prompt is awaited only after the second rebuild, so the tests tap the prompt of the
    // final tabs.
    ASSERT_EQ(run("advance 1s\nwait 10s for \"关联学生账号\"\n"), "");
  }

  // Every request the demo server logged for the link endpoint; the tests read both their count
  // and their body.
  std::vector<DemoServer::LoggedRequest> linkRequests() const { return requestsTo("/parent/user/relation-student"); }

  // Null once the presented form is dismissed, which is how the tests tell that a link succeeded.
  static std::shared_ptr<ui::ViewController> presentedOverRoot() {
    return QLAppDelegate::current()->rootViewController()->presentedViewController();
  }

  // Null unless a navigation controller is presented with the association form on top, so
  // comparing the result with a kept pointer shows that the same form is still up.
  static std::shared_ptr<QLAssociationViewController> shownForm() {
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presentedOverRoot());
    return stack ? std::dynamic_pointer_cast<QLAssociationViewController>(stack->topViewController()) : nullptr;
  }

  // Overlays without a text: the request loading.
  static std::size_t loadingsShown() {
    std::size_t found = 0;
    for (const auto& overlay : SimOverlay::shownOverlays()) {
      // An overlay whose label shows text is not counted.
      if (!overlay->label() || overlay->label()->text().empty()) ++found;
    }
    return found;
  }

  // Taps each field by its placeholder, then types into it.
  static std::string fillFormScript(const std::string& mobile, const std::string& password) {
    return "tap \"请输入学生手机号\"\ntype \"" + mobile + "\"\ntap \"请输入学生的注册密码\"\ntype \"" + password + "\"\n";
  }
};

TEST_F(LinkChildTest, LinkingFromTheChildrenTabsPromptShowsTheRecordsAndLinksThePupil) {
  auto root = std::dynamic_pointer_cast<QLRootViewController>(QLAppDelegate::current()->rootViewController());
  ASSERT_TRUE(root);
  // Index 0 is the children tab, where the link prompt shows after sign-in.
  EXPECT_EQ(root->selectedIndex(), 0u);
  ASSERT_EQ(run("tap \"关联学生账号\"\nadvance 1s\nexpect \"请关联学生账号\"\n" +
                fillFormScript("13987650001", "zixuan2016") +
                "tap \"关联账号\"\nwait 30s for \"账号关联成功\"\nadvance 1s\n"),
            "");
  auto requests = linkRequests();
  ASSERT_EQ(requests.size(), 1u);
  fnd::Json body = requests[0].body;
  // vqparam is dropped before the comparison, so only the mobile, the password as logged (masked)
  // and type 0 are checked.
  body.erase("vqparam");
  EXPECT_EQ(body, (fnd::Json{{"mobile", "13987650001"}, {"password", "***"}, {"type", 0}}));
  EXPECT_EQ(presentedOverRoot(), nullptr);
  EXPECT_EQ(QLAssociateView::shownCount(), 0u);
  // The prompt must be gone: run returns a non-empty error when the expected text is not found.
  EXPECT_NE(run("expect \"关联学生账号\"\n"), "");
  EXPECT_TRUE(QLUserService::sharedUserService().user()->hasAssociate());
  // The server's own record for this token must show the link too, not only the app's user.
  auto onServer = session_->demoServer()->accounts().userOfToken(QLUserService::sharedUserService().user()->token());
  ASSERT_TRUE(onServer);
  EXPECT_TRUE(onServer->value("hasbindStudent", false));

  // The same pupil a second time is refused as already linked.
  presentAssociationForm();
  ASSERT_EQ(run("advance 1s\n" + fillFormScript("13987650001", "zixuan2016") +
                "tap \"关联账号\"\nwait 10s for \"该学生账号已关联\"\n"),
            "");
  // After the refusal the form stays presented, ready for another try.
  EXPECT_TRUE(shownForm());
}

TEST_F(LinkChildTest, EachRefusalAndFaultShowsItsTextInTheAlertAndLeavesTheFormUsable) {
  struct Case {
    const char* name;
    const char* mobile;
    const char* password;
    // Empty when the server is to answer on its own.
    std::optional<DemoFault> fault;
    const char* text;
  };
  // The faults come with a wrong password: a server that did the work behind a failed reply
  // must not have linked the pupil before the last, slow, request.
  const Case cases[] = {
      {"unknown pupil", "13900000000", "zixuan2016", std::nullopt, "学生账号不存在"},
      {"wrong password", "13987650001", "wrong", std::nullopt, "学生账号或密码错误"},
      {"code", "13987650001", "wrong", DemoFault::code(30001, "服务繁忙"), "服务繁忙"},
      {"malformed", "13987650001", "wrong", DemoFault::malformed(), "数据请求失败"},
      {"drop", "13987650001", "wrong", DemoFault::drop(), "数据请求失败"},
      {"status 500", "13987650001", "wrong", DemoFault::status(500), "数据请求失败"},
  };
  // The form is opened once and reused by every case.
  ASSERT_EQ(run("tap \"关联学生账号\"\nadvance 1s\n"), "");
  auto form = shownForm();
  ASSERT_TRUE(form);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first two cases have no fault, so they run before any fault is set.
    if (c.fault) session_->demoServer()->setFault("/parent/user/relation-student", *c.fault);
    // Emptied directly, so each case's typed values are the whole field contents, which the
    // password check below relies on.
    form->phoneTextField()->setText("");
    form->pwdTextField()->setText("");
    ASSERT_EQ(run(fillFormScript(c.mobile, c.password) + "tap \"关联账号\"\n"), "");
    EXPECT_EQ(run(std::string("wait 10s for \"") + c.text + "\"\nadvance 1s\n"), "");
    // The loading overlay must be gone by the time the alert text shows.
    EXPECT_EQ(loadingsShown(), 0u);
    ASSERT_EQ(run("tap \"确定\"\nadvance 1s\n"), "");
    EXPECT_NE(run(std::string("expect \"") + c.text + "\"\n"), "");
    // Same form, same password, button enabled: the parent can retry at once.
    EXPECT_EQ(shownForm(), form);
    EXPECT_EQ(form->pwdTextField()->text(), c.password);
    EXPECT_TRUE(form->associateButton()->isEnabled());
    EXPECT_FALSE(QLUserService::sharedUserService().user()->hasAssociate());
  }
  // A slow answer keeps the loading up until it comes, then links.
  session_->demoServer()->setFault("/parent/user/relation-student", DemoFault::slow(fnd::Seconds(1)));
  // The mobile is still in its field from the last case; this slow fault replaces the status 500
  // one.
  form->pwdTextField()->setText("zixuan2016");
  ASSERT_EQ(run("tap \"关联账号\"\n"), "");
  // Checked right after the tap, before the clock has moved past the one-second delay.
  EXPECT_EQ(loadingsShown(), 1u);
  ASSERT_TRUE(waitWithTheClock([] { return presentedOverRoot() == nullptr; }));
  EXPECT_EQ(loadingsShown(), 0u);
  EXPECT_TRUE(QLUserService::sharedUserService().user()->hasAssociate());
}

}  // namespace
