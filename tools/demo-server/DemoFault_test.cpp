/*
 * Tests DemoFault::parse on one well-formed text for each kind, then on a list of texts that must
 * each be refused with a reason.
 */
#include "tools/demo-server/DemoFault.h"

#include <gtest/gtest.h>

TEST(DemoFaultTest, ParsesEachKind) {
  struct Case {
    const char* text;
    DemoFault::Kind kind;
    double delay;
    int serverCode;
    const char* message;
    int httpStatus;
  };
  // Fields a kind does not use keep their defaults, so each case also expects zero or empty there.
  // "code:20003" with no message expects kDefaultMessage, and the message case checks that a later
  // colon stays in the text.
  const Case cases[] = {
      {"/parent/app/config=slow:2.5", DemoFault::Kind::Slow, 2.5, 0, "", 0},
      {"/parent/app/config=slow:0", DemoFault::Kind::Slow, 0, 0, "", 0},
      {"/parent/app/config=code:20003", DemoFault::Kind::Code, 0, 20003, DemoFault::kDefaultMessage,
       0},
      {"/parent/app/config=code:10005:当前版本不可用: 请更新", DemoFault::Kind::Code, 0, 10005,
       "当前版本不可用: 请更新", 0},
      {"/parent/app/config=malformed", DemoFault::Kind::Malformed, 0, 0, "", 0},
      {"/parent/app/config=drop", DemoFault::Kind::Drop, 0, 0, "", 0},
      {"/parent/app/config=status:503", DemoFault::Kind::Status, 0, 0, "", 503},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto parsed = DemoFault::parse(c.text, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->path, "/parent/app/config");
    EXPECT_EQ(parsed->fault.kind, c.kind);
    EXPECT_DOUBLE_EQ(parsed->fault.delay.count(), c.delay);
    EXPECT_EQ(parsed->fault.serverCode, c.serverCode);
    EXPECT_EQ(parsed->fault.message, c.message);
    EXPECT_EQ(parsed->fault.httpStatus, c.httpStatus);
  }
}

// Covers the refusal paths: a missing "=" or path, a path without a leading slash, and missing,
// unparsable or out-of-range seconds, codes and statuses. It also covers an argument on malformed
// or drop, and an unknown kind.
TEST(DemoFaultTest, RejectsMalformedSpecsWithAReason) {
  const char* bad[] = {
      "",
      "slow:1",                  // no path
      "parent/app/config=drop",  // path without "/"
      "/p=",                     // no kind
      "/p=slow",                 // no seconds
      "/p=slow:-1",
      "/p=slow:nan",
      "/p=slow:1e9",
      "/p=slow:2s",
      "/p=code:",
      "/p=code:abc",
      "/p=status:99",
      "/p=status:600",
      "/p=status:5O3",
      "/p=drop:now",
      "/p=malformed:yes",
      "/p=explode",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(DemoFault::parse(text, error));
    // A nullopt alone is not enough; each refusing branch must also set error.
    EXPECT_FALSE(error.empty());
  }
}
