/*
 * Checks that errors carry the domain, code and text given, that the text falls back to the
 * reply's fields in order, and what userInfo holds. A manual clock at 1500000000.5 makes the
 * creation date exact, fraction included.
 */
#include "core/util/Error+QLAdditions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fnd/Clock.h"

namespace {

using fnd::Json;

class ErrorQLAdditionsTest : public ::testing::Test {
 protected:
  // Set by member initialisation, so each test starts at the same moment.
  fnd::ManualClock& clock_ = fnd::useManualClock(1500000000.5);
};

TEST_F(ErrorQLAdditionsTest, FactoryCarriesDomainCodeTextAndCreationDate) {
  fnd::Error error = errorWithDomain("com.orvane.business.domain", 1, "手机号错误");
  EXPECT_EQ(error, (fnd::Error{"com.orvane.business.domain", 1, "手机号错误",
                               Json{{"QLErrorCreateDate", 1500000000.5}}}));
  EXPECT_EQ(userDescription(error), "手机号错误");

  // The date is read at each construction, not once.
  clock_.setWallTime(1500000100);
  EXPECT_EQ(errorWithDomain("d", 2, "x").userInfo["QLErrorCreateDate"], 1500000100.0);
}

TEST_F(ErrorQLAdditionsTest, DescriptionFallsBackToTheReplysMsgThenMessage) {
  struct Case {
    const char* name;
    std::optional<std::string> description;
    Json reply;
    const char* text;
  };
  // No case gives a caller userInfo, so only the creation date is expected. A "msg" that is JSON
  // null is skipped in favour of "message", and a reply that is not an object yields "".
  const Case cases[] = {
      {"own description wins", "本地", Json{{"msg", "服务器"}, {"message", "m"}}, "本地"},
      {"msg", std::nullopt, Json{{"msg", "服务器"}, {"message", "m"}}, "服务器"},
      {"message", std::nullopt, Json{{"message", "m"}}, "m"},
      {"msg not a text", std::nullopt, Json{{"msg", nullptr}, {"message", "m"}}, "m"},
      {"nothing", std::nullopt, Json{{"code", 3}}, ""},
      {"no reply", std::nullopt, nullptr, ""},
      {"reply not an object", std::nullopt, Json::array({"msg"}), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fnd::Error error = initWithDomain("d", 7, c.description, c.reply, std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(error.description, c.text);
    EXPECT_EQ(error.userInfo, (Json{{"QLErrorCreateDate", 1500000000.5}}));
  }
}

TEST_F(ErrorQLAdditionsTest, KeepsTheCallersUserInfoAndAddsStackAndUnderlyingError) {
  // The underlying error's own userInfo ends up nested inside its flattened entry.
  const fnd::Error underlying{"net", -1001, "超时", Json{{"url", "http://a/b"}}};
  fnd::Error error = initWithDomain("d", 3, std::nullopt, Json{{"msg", "失败"}}, std::string("main > load"),
                                    underlying, Json{{"extra", 1}});
  EXPECT_EQ(error.description, "失败");
  EXPECT_EQ(error.userInfo,
            (Json{{"extra", 1},
                  {"QLErrorCallStack", "main > load"},
                  {"NSUnderlyingError",
                   {{"domain", "net"},
                    {"code", -1001},
                    {"description", "超时"},
                    {"userInfo", {{"url", "http://a/b"}}}}},
                  {"QLErrorCreateDate", 1500000000.5}}));

  // The five-argument form passes no reply and no userinfo, so only the creation date appears.
  fnd::Error plain = initWithDomain("d", 4, std::string("t"), std::nullopt, std::nullopt);
  EXPECT_EQ(plain.userInfo, (Json{{"QLErrorCreateDate", 1500000000.5}}));
}

}  // namespace
