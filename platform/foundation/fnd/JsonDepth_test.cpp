/*
 * Checks both depth checks against table cases: brackets in strings and after escapes, stray
 * closers, exact limits at 128 and 129 levels, and very long or unclosed text.
 */
#include "fnd/JsonDepth.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace fnd {
namespace {

// nested(2) is "[[]]".
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(JsonDepthTest, TextDepthTable) {
  struct Case {
    const char* name;
    std::string text;
    int limit;
    bool tooDeep;
  };
  // Closers before any opener leave the depth at 0, so "]]]][" reaches only 1, within limit 1. Two
  // hundred unclosed braces still count.
  const Case cases[] = {
      {"flat object", R"({"a":1,"b":[1,2]})", 2, false},
      {"one level too deep", R"({"a":{"b":[1]}})", 2, true},
      {"brackets inside strings do not count", R"({"a":"[[[[{{{{"})", 1, false},
      {"escaped quote keeps the string open", R"({"a":"\"[[[["})", 1, false},
      {"closing brackets first", "]]]][", 1, false},
      {"128 levels pass the default", nested(128), kMaxJsonDepth, false},
      {"129 levels do not", nested(129), kMaxJsonDepth, true},
      {"30000 levels, 60 KB", nested(30000), kMaxJsonDepth, true},
      {"cut short", std::string(200, '{'), kMaxJsonDepth, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jsonTextTooDeep(c.text, c.limit), c.tooDeep) << c.name;
  }
}

TEST(JsonDepthTest, ValueDepthCountsArraysAndObjects) {
  EXPECT_FALSE(jsonValueTooDeep(Json("text"), 0));
  EXPECT_FALSE(jsonValueTooDeep(Json::parse(R"({"a":[1]})"), 2));
  EXPECT_TRUE(jsonValueTooDeep(Json::parse(R"({"a":[1]})"), 1));
  // The innermost [] sits at depth 4: array, object, object, array.
  EXPECT_TRUE(jsonValueTooDeep(Json::parse(R"([1,{"a":{"b":[]}}])"), 3));
  EXPECT_FALSE(jsonValueTooDeep(Json::parse(nested(128))));
  EXPECT_TRUE(jsonValueTooDeep(Json::parse(nested(129))));
}

}  // namespace
}  // namespace fnd
