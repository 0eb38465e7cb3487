#include "features/feed/QLFeedPayload.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>

namespace {

TEST(QLFeedPayloadTest, CountsAndFlagsReadLooselyAndOutOfRangeNumbersSaturate) {
  struct Case {
    const char* name;
    fnd::Json payload;
    long long count;
    bool flag;
  } cases[] = {
      {"number", {{"n", 3}}, 3, true},
      {"zero", {{"n", 0}}, 0, false},
      {"negative", {{"n", -2}}, -2, true},
      {"true", {{"n", true}}, 1, true},
      {"false", {{"n", false}}, 0, false},
      {"text", {{"n", "42"}}, 42, true},
      {"text with tail", {{"n", "7 条"}}, 7, true},
      {"text, no digits", {{"n", "yes"}}, 0, false},
      {"text beyond range", {{"n", "99999999999999999999"}}, LLONG_MAX, true},
      {"fraction", {{"n", 2.9}}, 2, true},
      {"below one", {{"n", 0.5}}, 0, false},
      {"huge", {{"n", 1.5e300}}, LLONG_MAX, true},
      {"huge negative", {{"n", -1.5e300}}, LLONG_MIN, true},
      {"unsigned beyond range", {{"n", 18446744073709551615ull}}, LLONG_MAX, true},
      {"null", {{"n", nullptr}}, 0, false},
      {"list", {{"n", fnd::Json::array({1})}}, 0, false},
      {"missing", {{"m", 1}}, 0, false},
      {"not an object", fnd::Json::array({1}), 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ql_payloadInteger(c.payload, "n"), c.count) << c.name;
    EXPECT_EQ(ql_payloadFlag(c.payload, "n"), c.flag) << c.name;
  }
}

TEST(QLFeedPayloadTest, TheListIsTakenAsItIsOrNull) {
  EXPECT_EQ(ql_payloadList({{"list", fnd::Json::array({{{"a", 1}}})}}), fnd::Json::array({{{"a", 1}}}));
  EXPECT_EQ(ql_payloadList({{"list", "x"}}), fnd::Json("x"));
  EXPECT_EQ(ql_payloadList({{"hasMore", 1}}), fnd::Json());
  EXPECT_EQ(ql_payloadList(fnd::Json::array()), fnd::Json());
}

}  // namespace
