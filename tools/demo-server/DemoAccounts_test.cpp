/*
 * Tests DemoAccounts against the shipped demo account data, on a manual clock, with every SMS it
 * sends captured in a list. The fixture wraps the JSON requests (send and verify a code, log in)
 * and reads the JSON envelope of each reply, so each test drives the accounts the way a request
 * handler would. Code-based tests first send an SMS, take its six digits with lastCode, and then
 * register, reset or verify with them. The clock is advanced by hand to reach the resend limit and
 * the code's expiry exactly.
 */
#include "tools/demo-server/DemoAccounts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tools/demo-server/DemoData.h"

namespace {

using fnd::Json;

// The shipped demo accounts on a manual clock, with every SMS kept.
class DemoAccountsTest : public ::testing::Test {
 protected:
  // Members start in declaration order: clock_, then sms_, then accounts_. That order lets the SMS
  // callback push into an sms_ that already exists, so it must be kept.
  DemoAccountsTest()
      : clock_(fnd::useManualClock()),
        accounts_(DemoData(DemoData::defaultFolder()).at("account"),
                  [this](const std::string& mobile, const std::string& text) {
                    // Each SMS is kept as (mobile, text) in the order it was sent, so sms_.size()
                    // counts sends.
                    sms_.emplace_back(mobile, text);
                  }) {}

  static Json envelope(const DemoReply& reply) { return Json::parse(reply.body); }
  // 99999 is the success code throughout these tests.
  static int codeOf(const DemoReply& reply) { return envelope(reply).at("code").get<int>(); }
  static std::string msgOf(const DemoReply& reply) { return envelope(reply).at("msg").get<std::string>(); }

  // The six digits of the last SMS.
  std::string lastCode() const {
    const std::string& text = sms_.back().second;
    // The code is the six characters from the first digit of the text. If the text holds no digit,
    // find_first_of gives npos and substr throws std::out_of_range.
    auto start = text.find_first_of("0123456789");
    return text.substr(start, 6);
  }

  DemoReply send(const std::string& mobile, const std::string& action) {
    // Every code here is sent for userType "parent"; the limit and the stored code are per mobile
    // and action.
    return accounts_.sendCode({{"mobile", mobile}, {"actionType", action}, {"userType", "parent"}});
  }
  DemoReply verify(const std::string& mobile, const std::string& action, const std::string& code) {
    return accounts_.verifyCode(
        {{"mobile", mobile}, {"actionType", action}, {"userType", "parent"}, {"code", code}});
  }
  DemoReply login(const std::string& mobile, const std::string& password) {
    return accounts_.login({{"mobile", mobile}, {"password", password}});
  }
  std::string tokenOf(const DemoReply& reply) {
    return envelope(reply).at("data").at("token").get<std::string>();
  }

  fnd::ManualClock& clock_;
  std::vector<std::pair<std::string, std::string>> sms_;
  DemoAccounts accounts_;
};

// The app offers its resend 59 s after a send succeeded; that resend must go through.
TEST_F(DemoAccountsTest, CodesAreSixDigitsAtMostOnceIn59SecondsPerNumberAndAction) {
  // ASSERT, not EXPECT: lastCode below reads sms_.back(), which must exist.
  ASSERT_EQ(codeOf(send("13500000000", "register")), 99999);
  ASSERT_EQ(sms_.size(), 1u);
  EXPECT_EQ(sms_[0].first, "13500000000");
  const std::string first = lastCode();
  EXPECT_EQ(first.find_first_not_of("0123456789"), std::string::npos);

  // At 58.5 s the send is refused. After the 0.5 s below, exactly 59 s have passed and the send
  // goes through, so the limit refuses only sends under 59 s.
  clock_.advance(fnd::Seconds(58.5));
  DemoReply again = send("13500000000", "register");
  EXPECT_EQ(codeOf(again), DemoAccounts::kSendingTooOften);
  EXPECT_EQ(msgOf(again), "发送过于频繁，请稍后再试");
  // Another action of a registered number has its own limit.
  EXPECT_EQ(codeOf(send("13812345678", "forgetpwd")), 99999);
  // The refused send added no SMS; the forgetpwd send added the second.
  EXPECT_EQ(sms_.size(), 2u);

  clock_.advance(fnd::Seconds(0.5));
  EXPECT_EQ(codeOf(send("13500000000", "register")), 99999);
  EXPECT_EQ(sms_.size(), 3u);
}

TEST_F(DemoAccountsTest, SendingIsRefusedForWhatTheActionCannotBeUsedOn) {
  struct Case {
    const char* mobile;
    const char* action;
    int code;
    const char* msg;
  };
  // The first two cases check registration state. The six mobile cases cover 10 digits, a mask, a
  // leading 2, 12 digits, a letter and empty; "login" is no action a code can be sent for.
  const Case cases[] = {
      {"13812345678", "register", DemoAccounts::kMobileRegistered, "该手机号已注册"},
      {"13500000000", "forgetpwd", DemoAccounts::kMobileUnregistered, "该手机号未注册"},
      {"1381234567", "register", DemoReply::kBadParameters, "手机号错误"},
      {"138****5678", "register", DemoReply::kBadParameters, "手机号错误"},
      {"23812345678", "register", DemoReply::kBadParameters, "手机号错误"},
      {"138123456789", "register", DemoReply::kBadParameters, "手机号错误"},
      {"1381234567a", "register", DemoReply::kBadParameters, "手机号错误"},
      {"", "register", DemoReply::kBadParameters, "手机号错误"},
      {"13500000000", "login", DemoReply::kBadParameters, "参数错误"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mobile) + " " + c.action);
    DemoReply reply = send(c.mobile, c.action);
    EXPECT_EQ(codeOf(reply), c.code);
    EXPECT_EQ(msgOf(reply), c.msg);
  }
  // No refused send reaches the SMS callback.
  EXPECT_TRUE(sms_.empty());
}

TEST_F(DemoAccountsTest, VerifyingKeepsTheCodeUntilItExpires) {
  send("13500000000", "register");
  const std::string code = lastCode();
  // The wrong code must differ from the sent one, so "111111" is used when the real code happens
  // to be "000000".
  const std::string wrong = code == "000000" ? "111111" : "000000";
  EXPECT_EQ(msgOf(verify("13500000000", "register", wrong)), "验证码错误");
  // A code is bound to its action: the right digits under forgetpwd fail.
  EXPECT_EQ(msgOf(verify("13500000000", "forgetpwd", code)), "验证码错误");
  EXPECT_EQ(codeOf(verify("13500000000", "register", code)), 99999);
  // Verifying does not use the code up; a second verify still succeeds.
  EXPECT_EQ(codeOf(verify("13500000000", "register", code)), 99999);
  clock_.advance(fnd::Seconds(300));
  // Still valid at exactly 300 s; one second later it is expired, and the reply has its own code
  // and message.
  EXPECT_EQ(codeOf(verify("13500000000", "register", code)), 99999);
  clock_.advance(fnd::Seconds(1));
  DemoReply expired = verify("13500000000", "register", code);
  EXPECT_EQ(codeOf(expired), DemoAccounts::kCodeExpired);
  EXPECT_EQ(msgOf(expired), "验证码已过期");
}

TEST_F(DemoAccountsTest, RegisteringUsesTheCodeUpAndSignsTheNewParentIn) {
  // checkMobile succeeds for a number not yet registered.
  EXPECT_EQ(codeOf(accounts_.checkMobile("13500000000")), 99999);
  send("13500000000", "register");
  const std::string code = lastCode();
  // A five-character and a 21-character password are refused before the code is used, since the
  // same code still registers afterwards with 20 characters.
  EXPECT_EQ(msgOf(accounts_.registerParent(
                {{"mobile", "13500000000"}, {"password", "12345"}, {"code", code}})),
            "密码长度应为6到20位");
  EXPECT_EQ(msgOf(accounts_.registerParent(
                {{"mobile", "13500000000"}, {"password", std::string(21, 'a')}, {"code", code}})),
            "密码长度应为6到20位");
  DemoReply registered = accounts_.registerParent(
      {{"mobile", "13500000000"}, {"password", std::string(20, 'a')}, {"code", code}});
  ASSERT_EQ(codeOf(registered), 99999);
  Json user = envelope(registered).at("data");
  // The signed-in user object has 11 keys; the tests below expect the same shape from login,
  // changePassword and linkChild.
  EXPECT_EQ(user.size(), 11u);
  EXPECT_EQ(user.at("mobile"), "13500000000");
  EXPECT_EQ(user.at("hasbindStudent"), false);
  EXPECT_EQ(user.at("existStudent"), false);
  // The token in the reply already maps to the same user, so registering also signs in.
  EXPECT_EQ(accounts_.userOfToken(tokenOf(registered)), user);

  EXPECT_EQ(msgOf(accounts_.checkMobile("13500000000")), "该手机号已注册");
  EXPECT_EQ(codeOf(login("13500000000", std::string(20, 'a'))), 99999);
}

TEST_F(DemoAccountsTest, SignInGivesANewTokenEachTimeAndSignOutRevokesOnlyItsOwn) {
  // A wrong password and an unknown number get different messages.
  EXPECT_EQ(msgOf(login("13812345678", "quillor12")), "密码错误");
  EXPECT_EQ(msgOf(login("13500000000", "quillor123")), "该手机号未注册");
  DemoReply first = login("13812345678", "quillor123");
  DemoReply second = login("13812345678", "quillor123");
  ASSERT_EQ(codeOf(first), 99999);
  Json user = envelope(first).at("data");
  EXPECT_EQ(user.at("userName"), "李静");
  EXPECT_EQ(user.at("hasbindStudent"), true);
  EXPECT_EQ(user.size(), 11u);
  // Each login issues a fresh token, and the earlier one stays valid (checked below).
  EXPECT_NE(tokenOf(first), tokenOf(second));

  // The seeded token lives until she signs out with it.
  EXPECT_TRUE(accounts_.userOfToken("demo-7f3a9c2e41b84d6f"));
  EXPECT_EQ(codeOf(accounts_.logout("demo-7f3a9c2e41b84d6f")), 99999);
  EXPECT_FALSE(accounts_.userOfToken("demo-7f3a9c2e41b84d6f"));
  // Logging out an already revoked token still reports success.
  EXPECT_EQ(codeOf(accounts_.logout("demo-7f3a9c2e41b84d6f")), 99999);
  EXPECT_TRUE(accounts_.userOfToken(tokenOf(first)));
  EXPECT_TRUE(accounts_.userOfToken(tokenOf(second)));
}

TEST_F(DemoAccountsTest, ResetUsesTheCodeUpAndChangesThePassword) {
  send("13812345678", "forgetpwd");
  const std::string code = lastCode();
  // Reset takes its own keys, "newPassword" and "passwordCode", not those of registration.
  const Json reset = {{"mobile", "13812345678"}, {"newPassword", "newpass1"}, {"passwordCode", code}};
  EXPECT_EQ(codeOf(accounts_.resetPassword(reset)), 99999);
  // The same request fails the second time: a successful reset uses the code up.
  EXPECT_EQ(msgOf(accounts_.resetPassword(reset)), "验证码错误");
  EXPECT_EQ(msgOf(login("13812345678", "quillor123")), "密码错误");
  EXPECT_EQ(codeOf(login("13812345678", "newpass1")), 99999);
}

TEST_F(DemoAccountsTest, PasswordChangeChecksTheSignInTheCurrentPasswordAndTheLength) {
  const std::string li = tokenOf(login("13812345678", "quillor123"));
  struct Case {
    const char* name;
    std::string token;
    const char* password;
    const char* newPassword;
    int code;
    const char* msg;
  };
  // Cases run in order and each success changes the password, so "一二三四五六" becomes the current
  // password of the next case and the 20 letters that of the call below.
  const Case cases[] = {
      {"signed out", "no-such-token", "quillor123", "newpass1", 20003, "登录信息已失效"},
      {"five characters", li, "quillor123", "abcde", 10003, "密码长度应为6到20位"},
      {"twenty-one characters", li, "quillor123", "abcdefghijklmnopqrstu", 10003, "密码长度应为6到20位"},
      {"wrong current password", li, "quillor12", "newpass1", 20110, "原密码错误"},
      {"six Chinese characters", li, "quillor123", "一二三四五六", 99999, "success"},
      {"twenty characters", li, "一二三四五六", "abcdefghijklmnopqrst", 99999, "success"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DemoReply reply = accounts_.changePassword(c.token, c.password, c.newPassword);
    EXPECT_EQ(codeOf(reply), c.code);
    EXPECT_EQ(msgOf(reply), c.msg);
  }
  DemoReply changed = accounts_.changePassword(li, "abcdefghijklmnopqrst", "newpass1");
  Json user = envelope(changed).at("data");
  EXPECT_EQ(user.at("userName"), "李静");
  // The token is unchanged by a password change.
  EXPECT_EQ(user.at("token"), li);
  EXPECT_EQ(user.size(), 11u);
  EXPECT_EQ(msgOf(login("13812345678", "quillor123")), "密码错误");
  EXPECT_EQ(codeOf(login("13812345678", "newpass1")), 99999);
}

TEST_F(DemoAccountsTest, LinkingChecksThePupilAndTheSignedInParent) {
  const std::string zhang = tokenOf(login("13712345678", "quillor123"));
  const std::string chen = tokenOf(login("13612345678", "quillor123"));
  struct Case {
    const char* name;
    std::string token;
    Json body;
    int code;
    const char* msg;
  };
  // Order matters. The seeded token's parent already links the pupil, so she is refused. A type 1
  // request links by the parent's own number: for one parent it links even though another mobile
  // was sent, then is refused as already linked. For a parent whose own number has no pupil, it
  // reports the pupil unknown. A second parent can still link the same pupil with type 0.
  const Case cases[] = {
      {"no token", "", {{"mobile", "13987654321"}, {"password", "xiaoyu2016"}, {"type", 0}},
       DemoAccounts::kSignInInvalid, "登录信息已失效"},
      {"unknown pupil", zhang, {{"mobile", "13900000000"}, {"password", "x"}, {"type", 0}},
       DemoAccounts::kPupilUnknown, "学生账号不存在"},
      {"wrong pupil password", zhang,
       {{"mobile", "13987654321"}, {"password", "xiaoyu"}, {"type", 0}},
       DemoAccounts::kPupilPasswordWrong, "学生账号或密码错误"},
      {"own number without a pupil", zhang, {{"mobile", "13612345678"}, {"password", ""}, {"type", 1}},
       DemoAccounts::kPupilUnknown, "学生账号不存在"},
      {"bad type", zhang, {{"mobile", "13987654321"}, {"password", "xiaoyu2016"}, {"type", 2}},
       DemoReply::kBadParameters, "参数错误"},
      {"already linked", "demo-7f3a9c2e41b84d6f",
       {{"mobile", "13987654321"}, {"password", "xiaoyu2016"}, {"type", 0}},
       DemoAccounts::kPupilAlreadyLinked, "该学生账号已关联"},
      {"own number, another number sent", chen,
       {{"mobile", "13987654321"}, {"password", ""}, {"type", 1}}, 99999, "success"},
      {"own number again", chen, {{"mobile", "13612345678"}, {"password", ""}, {"type", 1}},
       DemoAccounts::kPupilAlreadyLinked, "该学生账号已关联"},
      {"child account", zhang, {{"mobile", "13987654321"}, {"password", "xiaoyu2016"}, {"type", 0}},
       99999, "success"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DemoReply reply = accounts_.linkChild(c.token, c.body);
    EXPECT_EQ(codeOf(reply), c.code);
    EXPECT_EQ(msgOf(reply), c.msg);
    // Only successful links carry the user, now marked as having a linked pupil, under the same
    // token.
    if (c.code == 99999) {
      Json user = envelope(reply).at("data");
      EXPECT_EQ(user.at("hasbindStudent"), true);
      EXPECT_EQ(user.at("token"), c.token);
      EXPECT_EQ(user.size(), 11u);
    }
  }
}

TEST_F(DemoAccountsTest, ExpiringAParentsSignInsRevokesEveryTokenOfHersAndNoOneElses) {
  const std::string second = tokenOf(login("13812345678", "quillor123"));
  const std::string other = tokenOf(login("13712345678", "quillor123"));
  ASSERT_TRUE(accounts_.userOfToken("demo-7f3a9c2e41b84d6f"));
  // Revokes both the seeded token and the login made above for this number; the other parent's
  // token is untouched.
  accounts_.expireSignInsOf("13812345678");
  EXPECT_FALSE(accounts_.userOfToken("demo-7f3a9c2e41b84d6f"));
  EXPECT_FALSE(accounts_.userOfToken(second));
  EXPECT_TRUE(accounts_.userOfToken(other));
  // A revoked token gets the sign-in-invalid code (20003) even for a body with no mobile, so the
  // sign-in is checked before the body.
  EXPECT_EQ(codeOf(accounts_.linkChild(second, {{"type", 1}})), 20003);
  // Signing in again gives a working token.
  EXPECT_TRUE(accounts_.userOfToken(tokenOf(login("13812345678", "quillor123"))));
}

}  // namespace
