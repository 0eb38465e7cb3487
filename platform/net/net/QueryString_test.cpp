/*
 * Pins the exact query text queryString writes, one table row per rule: key order, escaping of
 * keys and values, number and boolean forms, null and empty values, and nesting. Each row's name
 * is printed on failure so the broken rule is named in the output.
 */
#include "net/QueryString.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace net {
namespace {

using fnd::Json;

// One table row: a label, the input parameters and the exact expected query text.
struct QueryCase {
  const char* name;
  Json parameters;
  const char* expected;
};

TEST(QueryStringTest, WritesTheSignedForm) {
  // In the sorting row, code values 0x42 "B" < 0x5A "Z" < 0x5F "_" < 0x61 "a" put the underscore
  // between the cases; the unsigned maximum in the integer row checks that integers never pass
  // through double.
  const QueryCase cases[] = {
      {"empty", Json::object(), ""},
      {"null dictionary", nullptr, ""},
      {"one pair", {{"a", "b"}}, "a=b"},
      {"sorted by code value, upper case first",
       {{"b", "2"}, {"a", "1"}, {"B", "3"}, {"_", "4"}, {"Z", "5"}},
       "B=3&Z=5&_=4&a=1&b=2"},
      {"prefix sorts first", {{"ab", "2"}, {"a", "1"}}, "a=1&ab=2"},
      {"unreserved kept", {{"k", "AZaz09-_.~"}}, "k=AZaz09-_.~"},
      {"reserved escaped in values",
       {{"k", " !\"#$%&'()*+,/:;=?@[]"}},
       "k=%20%21%22%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D"},
      {"brackets kept in keys only", {{"a[b]", "[x]"}}, "a[b]=%5Bx%5D"},
      {"key escaped", {{"a b&c", "1"}}, "a%20b%26c=1"},
      {"UTF-8 bytes in upper-case hex", {{"name", "张三"}}, "name=%E5%BC%A0%E4%B8%89"},
      {"integers in decimal", {{"n", 42}, {"m", -7}, {"u", 18446744073709551615ull}},
       "m=-7&n=42&u=18446744073709551615"},
      {"whole double without fraction", {{"d", 3.0}}, "d=3"},
      {"fraction", {{"d", 0.5}}, "d=0.5"},
      {"booleans as numbers", {{"t", true}, {"f", false}}, "f=0&t=1"},
      {"null writes the key alone", {{"a", nullptr}, {"b", "1"}}, "a&b=1"},
      {"empty string keeps the equals sign", {{"a", ""}}, "a="},
      {"nested object", {{"u", {{"y", 2}, {"x", 1}}}}, "u[x]=1&u[y]=2"},
      {"array", {{"ids", {3, 1}}}, "ids[]=3&ids[]=1"},
      {"typical signed query",
       {{"token", "t0k+/="}, {"deviceId", ""}, {"version", "120"}, {"appName", "DODorudo"}},
       "appName=DODorudo&deviceId=&token=t0k%2B%2F%3D&version=120"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(queryString(c.parameters), c.expected) << c.name;
  }
}

// Keys beyond the basic plane sort by their UTF-16 surrogates, below U+E000..U+FFFF.
TEST(QueryStringTest, OrdersByUtf16CodeUnits) {
  // The four-byte key becomes a high surrogate, which sorts below the three-byte key's single unit
  // even though its lead byte 0xF0 is greater than 0xEF.
  Json parameters = {{"\xEF\xBD\x81", "fullwidth"}, {"\xF0\x9F\x98\x80", "emoji"}};
  EXPECT_EQ(queryString(parameters), "%F0%9F%98%80=emoji&%EF%BD%81=fullwidth");
}

}  // namespace
}  // namespace net
