/*
 * Checks the loose readers with tables and single cases. Each integer case reads key "n" and tags
 * a failure with its own name. The list test checks that "list" passes through unchanged whatever
 * its kind, and that it is null when the key or an object payload is missing.
 */
#include "features/feed/QLFeedPayload.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <climits>

namespace {

TEST(QLFeedPayloadTest, CountsReadLooselyAndOutOfRangeNumbersSaturate) {
  struct Case {
    const char* name;
    fnd::Json payload;
    long long count;
  } cases[] = {
      {"number", {{"n", 3}}, 3},
      {"zero", {{"n", 0}}, 0},
      {"negative", {{"n", -2}}, -2},
      {"true", {{"n", true}}, 1},
      {"false", {{"n", false}}, 0},
      {"text", {{"n", "42"}}, 42},
      {"text with tail", {{"n", "7 条"}}, 7},
      {"text, no digits", {{"n", "yes"}}, 0},
      {"text beyond range", {{"n", "99999999999999999999"}}, LLONG_MAX},
      {"fraction", {{"n", 2.9}}, 2},
      {"below one", {{"n", 0.5}}, 0},
      {"huge", {{"n", 1.5e300}}, LLONG_MAX},
      {"huge negative", {{"n", -1.5e300}}, LLONG_MIN},
      {"unsigned beyond range", {{"n", 18446744073709551615ull}}, LLONG_MAX},
      {"null", {{"n", nullptr}}, 0},
      {"list", {{"n", fnd::Json::array({1})}}, 0},
      {"missing", {{"m", 1}}, 0},
      {"not an object", fnd::Json::array({1}), 0},
  };
  // The cases go through ql_payloadInteger, not ql_payloadCount, so "negative" keeps -2 and "huge"
  // keeps LLONG_MAX. The count would turn both into 0.
  for (const Case& c : cases) {
    EXPECT_EQ(ql_payloadInteger(c.payload, "n"), c.count) << c.name;
  }
}

TEST(QLFeedPayloadTest, TheListIsTakenAsItIsOrNull) {
  EXPECT_EQ(ql_payloadList({{"list", fnd::Json::array({{{"a", 1}}})}}), fnd::Json::array({{{"a", 1}}}));
  EXPECT_EQ(ql_payloadList({{"list", "x"}}), fnd::Json("x"));
  EXPECT_EQ(ql_payloadList({{"hasMore", 1}}), fnd::Json());
  // An array is not an object, so it gives null before any key is looked up.
  EXPECT_EQ(ql_payloadList(fnd::Json::array()), fnd::Json());
}

}  // namespace
