/*
 * Signs a user in through the process-wide user service for one test and signs it out when the
 * object goes. The free function signs out any user still signed in.
 */
#include "tests/support/SignedInUser.h"

#include <gtest/gtest.h>

#include "core/model/QLUser.h"
#include "core/services/QLUserService.h"

namespace qltest {

SignedInUser::SignedInUser(const std::string& token, const std::string& userID) : user_(std::make_shared<QLUser>()) {
  user_->setToken(token);
  if (!userID.empty()) user_->setUserID(userID);
  EXPECT_TRUE(QLUserService::sharedUserService().userWantLogin(user_));
  // Read back after login, so the destructor compares against the service's own pointer rather
  // than user_.
  held_ = QLUserService::sharedUserService().user();
}

SignedInUser::~SignedInUser() {
  auto& service = QLUserService::sharedUserService();
  // Only while this sign-in still holds; a later sign-in is left alone.
  if (service.user() == held_) {
    EXPECT_TRUE(service.userWantLogout(QLSignInEndKind::Expired));
  }
}

void signOutWhoeverSignedIn() {
  auto& service = QLUserService::sharedUserService();
  if (service.user()) {
    EXPECT_TRUE(service.userWantLogout());
  }
}

}  // namespace qltest
