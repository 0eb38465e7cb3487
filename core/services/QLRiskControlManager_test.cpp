#include "core/services/QLRiskControlManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "core/net/SimRequestTestFixture.h"
#include "core/model/QLUser.h"
#include "core/services/QLUserService.h"
#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "kit/SimAlertView.h"
#include "net/HttpTask.h"
#include "tests/support/QLRiskControlManagerTestAccess.h"
#include "tests/support/SignedInUser.h"
#include "ui/Label.h"
#include "ui/Window.h"

namespace {

// A signed-in parent whose requests come back with an expired sign-in.
class QLRiskControlManagerTest : public SimRequestTestFixture {
 protected:
  void SetUp() override {
    SimRequestTestFixture::SetUp();
    window_->makeKeyAndVisible();
    logoutObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        kQLUserDidLogoutNotification, nullptr, [this](const fnd::Notification&) { ++signOuts_; });
  }

  void answerExpired() {
    auto task = QLCommonRequest::requestPathQueryParam("/parent/x", std::nullopt, nullptr, nullptr, nullptr);
    ASSERT_TRUE(task);
    last().respond(200, "application/json", R"({"code": 20003, "msg": "登录信息已失效"})");
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
  }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  fnd::ObserverToken logoutObserver_;
  int signOuts_ = 0;
};

TEST_F(QLRiskControlManagerTest, TwoExpiredRepliesSignOutOnceWithOneAlert) {
  qltest::SignedInUser parent;
  ASSERT_NO_FATAL_FAILURE(answerExpired());
  auto alert = QLRiskControlManager::shareManager().reloginAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleLabel()->text(), "登录信息已失效，需重新登录");
  ASSERT_EQ(alert->buttons().size(), 1u);
  EXPECT_FALSE(QLUserService::sharedUserService().userAvailable());
  ASSERT_NO_FATAL_FAILURE(answerExpired());
  EXPECT_EQ(signOuts_, 1);
  EXPECT_EQ(QLRiskControlManager::shareManager().reloginAlert(), alert);
  EXPECT_TRUE(QLRiskControlManagerTestAccess::isHandling());
}

TEST_F(QLRiskControlManagerTest, AnySignInEndsTheHandlingSoTheNextExpiryIsAnnouncedAgain) {
  auto& manager = QLRiskControlManager::shareManager();
  {
    qltest::SignedInUser parent;
    manager.handleRiskError(kQLSignInExpiredCode);
  }
  ASSERT_TRUE(QLRiskControlManagerTestAccess::isHandling());
  // A sign-in through a start screen that was already up runs no block of the manager's.
  qltest::SignedInUser again("beef");
  EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
  manager.handleRiskError(kQLSignInExpiredCode);
  EXPECT_EQ(signOuts_, 2);
  EXPECT_TRUE(QLRiskControlManagerTestAccess::isHandling());
}

// A request sent with one token and answered 20003 once that sign-in has ended (a forced
// re-login done, a sign-out, a sign-in from nobody) leaves the session now in use alone. The
// caller of a parent's request hears a cancellation, as it would of any answer after her
// sign-in, including the one its own expiry ended; one sent by nobody hears the refusal.
TEST_F(QLRiskControlManagerTest, AnExpiryOfASignInThatHasEndedLeavesTheCurrentOneAlone) {
  struct Case {
    const char* name;
    const char* sentWith;  // empty: nobody signed in
    const char* answeredUnder;  // nullptr: the sign-in it was sent under; empty: nobody
    int signOuts;
    long heardCode;
  };
  const Case cases[] = {
      {"signed in again with a new token", "c0ffee", "beef", 0, -999},
      {"signed out and in again with the same token", "c0ffee", "c0ffee", 0, -999},
      {"signed out meanwhile", "c0ffee", "", 0, -999},
      {"sent while signed out", "", "beef", 0, 20003},
      {"the same sign-in", "c0ffee", nullptr, 1, -999},  // last: its alert stays up
  };
  auto& users = QLUserService::sharedUserService();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(users.userWantLogout());
    std::unique_ptr<qltest::SignedInUser> sender;
    if (*c.sentWith) sender = std::make_unique<qltest::SignedInUser>(c.sentWith);
    fnd::OptionalError heard;
    auto task = QLCommonRequest::requestPathQueryParam(
        "/parent/user/add-device", std::nullopt, nullptr, nullptr,
        [&](const std::shared_ptr<SimRequest>&, const fnd::Error& error) { heard = error; });
    ASSERT_TRUE(task);
    auto& exchange = last();
    std::unique_ptr<qltest::SignedInUser> now;
    if (c.answeredUnder) {
      sender.reset();
      if (*c.answeredUnder) now = std::make_unique<qltest::SignedInUser>(c.answeredUnder);
    }
    const int signOutsBefore = signOuts_;
    exchange.respond(200, "application/json", R"({"code": 20003, "msg": "登录信息已失效"})");
    ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->code, c.heardCode);
    EXPECT_EQ(signOuts_ - signOutsBefore, c.signOuts);
    EXPECT_EQ(static_cast<bool>(QLRiskControlManager::shareManager().reloginAlert()), c.signOuts == 1);
    if (c.answeredUnder && *c.answeredUnder && c.signOuts == 0) {
      ASSERT_TRUE(users.user());
      EXPECT_EQ(users.user()->token(), c.answeredUnder);
    }
  }
}

// Signing out ends the sign-in here before the logout is even sent: a request of that sign-in
// answered 20003 meanwhile (the server ended it first) reaches its caller as a quiet
// cancellation, raising no alert, and the logout's own answer is nobody's, even an expiry.
TEST_F(QLRiskControlManagerTest, AnExpiryWhileSigningOutRaisesNoAlert) {
  auto& users = QLUserService::sharedUserService();
  qltest::SignedInUser parent;
  fnd::OptionalError heard;
  auto task = QLCommonRequest::requestPathQueryParam(
      "/parent/user/add-device", std::nullopt, nullptr, nullptr,
      [&](const std::shared_ptr<SimRequest>&, const fnd::Error& error) { heard = error; });
  ASSERT_TRUE(task);
  auto early = transport_->exchanges().back();
  fnd::OptionalError signedOut;
  bool answered = false;
  users.logoutWithCompletion([&](const fnd::OptionalError& error) {
    answered = true;
    signedOut = error;
  });
  auto& logout = last();
  ASSERT_NE(logout.request().url.find("/parent/user/logout"), std::string::npos);
  EXPECT_EQ(signOuts_, 1);
  EXPECT_FALSE(users.userAvailable());

  early->respond(200, "application/json", R"({"code": 20003, "msg": "登录信息已失效"})");
  ASSERT_TRUE(waitFor([&] { return task->isFinished(); }));
  ASSERT_TRUE(heard);
  EXPECT_TRUE(QLCommonRequest::isCancellation(*heard));
  EXPECT_FALSE(QLRiskControlManager::shareManager().reloginAlert());

  logout.respond(200, "application/json", R"({"code": 20003, "msg": "登录信息已失效"})");
  ASSERT_TRUE(waitFor([&] { return answered; }));
  ASSERT_TRUE(signedOut);
  EXPECT_EQ(signedOut->code, 20003);
  EXPECT_EQ(signOuts_, 1);
  EXPECT_FALSE(QLRiskControlManager::shareManager().reloginAlert());
  EXPECT_FALSE(QLRiskControlManagerTestAccess::isHandling());
}

}  // namespace
