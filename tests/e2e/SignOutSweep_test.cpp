#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/QLAppDelegate.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "features/account/QLAssociationViewController.h"
#include "fnd/RunLoop.h"
#include "tests/e2e/EndToEndApp.h"
#include "tools/demo-server/DemoFault.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/sim/Session.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/TouchDriver.h"

namespace {

// 张伟, who has no child, signed in through the start screen of a fresh launch, against the
// session's own demo server.
class SignOutSweepTest : public qltest::EndToEndApp {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startApp({}, Parent::Nobody));
    ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen("13712345678"));
    ASSERT_TRUE(waitWithTheClock([&] { return tabRebuilds() == 2; }));
    ASSERT_EQ(run("advance 1s\nwait 10s for \"关联学生账号\"\n"), "");
  }

  DemoServer& server() { return *session_->demoServer(); }

  void signInFromTheStartScreen(const std::string& mobile) {
    ASSERT_EQ(run("advance 20ms\ntap \"登录\"\nadvance 1s\nwait 10s for \"输入手机号\"\ntap \"输入手机号\"\ntype \"" +
                  mobile + "\"\ntap \"输入密码\"\ntype \"quillor123\"\ntap \"登录\"\n"),
              "");
    ASSERT_TRUE(fnd::RunLoop::main().runUntil(
        [&] {
          auto user = QLUserService::sharedUserService().user();
          return user && user->mobile() == mobile;
        },
        fnd::Seconds(10)));
    ASSERT_EQ(run("advance 1s\n"), "");
  }

  // The link form anywhere in what the root presents; null when none.
  static std::shared_ptr<QLAssociationViewController> presentedLinkForm() {
    auto root = QLAppDelegate::current()->rootViewController();
    for (auto presented = root->presentedViewController(); presented; presented = presented->presentedViewController()) {
      if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
        for (const auto& screen : stack->viewControllers()) {
          if (auto form = std::dynamic_pointer_cast<QLAssociationViewController>(screen)) return form;
        }
      }
    }
    return nullptr;
  }
};

// His filled-in form must not come back over her tabs, nor its button link his pupil to her.
TEST_F(SignOutSweepTest, TheLinkFormOfAnExpiredSignInIsGoneForTheNextParent) {
  ASSERT_EQ(run("tap \"关联学生账号\"\nadvance 1s\ntap \"请输入学生手机号\"\ntype \"13987650001\"\n"
                "tap \"请输入学生的注册密码\"\ntype \"zixuan2016\"\n"),
            "");
  auto form = presentedLinkForm();
  ASSERT_TRUE(form);
  const gfx::Point buttonPoint = ui::TouchDriver::screenPoint(*form->associateButton(), {20, 10});
  std::weak_ptr<QLAssociationViewController> weakForm = form;
  form.reset();

  server().setFault("/parent/user/relation-student", DemoFault::code(20003));
  ASSERT_EQ(run("tap \"关联账号\"\nwait 10s for \"登录信息已失效，需重新登录\"\n"), "");
  ASSERT_EQ(requestsTo("/parent/user/relation-student").size(), 1u);
  server().clearFault("/parent/user/relation-student");
  // A tip of the expiry may cover the alert until it fades.
  ASSERT_EQ(run("advance 3s\ntap \"确认\"\nadvance 1s\nexpect \"免费注册\"\n"), "");
  ASSERT_NO_FATAL_FAILURE(signInFromTheStartScreen("13612345678"));
  ASSERT_EQ(run("advance 1s\n"), "");

  EXPECT_EQ(presentedLinkForm(), nullptr);
  if (auto left = weakForm.lock()) EXPECT_EQ(left->view()->window(), nullptr);
  EXPECT_NE(run("expect \"请输入学生手机号\"\n"), "");

  // Her tap where his form's button was reaches nothing of his form.
  const auto hit = ui::TouchDriver::tapAt(buttonPoint);
  if (auto left = weakForm.lock(); left && hit) EXPECT_FALSE(hit->isDescendantOf(left->view().get()));
  // A request sent after the tap, answered: a link that tap had sent would be logged first.
  const auto answered = std::make_shared<bool>(false);
  QLCommonRequest::requestPathQueryParam(
      "/parent/app/config", std::nullopt, nullptr,
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Json&) { *answered = true; },
      [answered](const std::shared_ptr<SimRequest>&, const fnd::Error&) { *answered = true; });
  ASSERT_TRUE(waitWithTheClock([&] { return *answered; }));
  EXPECT_EQ(requestsTo("/parent/user/relation-student").size(), 1u) << "only his, which met the expiry";
  const auto her = QLUserService::sharedUserService().user();
  ASSERT_TRUE(her);
  EXPECT_EQ(her->mobile(), "13612345678");
  const auto pupil = server().accounts().linkedPupilOfToken(her->token());
  ASSERT_TRUE(pupil) << "her token signs her in";
  EXPECT_TRUE(pupil->is_null()) << "no child linked to her";
}

}  // namespace
