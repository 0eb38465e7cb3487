#pragma once
#include <memory>
#include <string>

class QLUser;

namespace qltest {

// A user signed in through the user service, as the login screen leaves one, for tests that
// start from a session. Signs the user out again when it goes, unless another user has
// signed in meanwhile, as her sign-in's expiry would: the same parent signing in next is back.
class SignedInUser {
 public:
  // A parent with `userID`, or with none when it is empty.
  explicit SignedInUser(const std::string& token = "c0ffee", const std::string& userID = "");
  ~SignedInUser();
  SignedInUser(const SignedInUser&) = delete;
  SignedInUser& operator=(const SignedInUser&) = delete;

  const std::shared_ptr<QLUser>& user() const { return user_; }

 private:
  std::shared_ptr<QLUser> user_;
  // The service keeps a copy of the user it is given: this one tells whether it still holds
  // this sign-in.
  std::shared_ptr<QLUser> held_;
};

// Signs out whoever a test signed in through the screens (a sign-in, a registration): the
// user service is the process's, and the next test would begin signed in.
void signOutWhoeverSignedIn();

}  // namespace qltest
