/*
 * Checks that JsonBodyParser::parse gives exactly the value nlohmann's parser gives, and that
 * parseFast takes a body only where simdjson can match it. Each value is rendered by typed, so a
 * signed or unsigned integer or a float shows in the compared text, and object keys appear in the
 * sorted order nlohmann's object keeps. Further tests show that 128 levels of nesting are read and
 * 129 refused, check bodies with and without spare string capacity, and check a body past 64 KiB,
 * which gets a parser of its own.
 */
#include "net/JsonBodyParser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <string>

namespace net {
namespace {

using fnd::Json;

// The value with the type of every part: u: unsigned, i: signed, f: floating (17 digits, so
// that every bit shows), s: string (bytes below 0x20 as \xNN), b: boolean, n: null.
std::string typed(const Json& value) {
  // Room for "f:" and a %.17g double, or for one \xNN escape.
  char number[40];
  switch (value.type()) {
    case Json::value_t::number_unsigned:
      return "u:" + std::to_string(value.get<Json::number_unsigned_t>());
    case Json::value_t::number_integer:
      return "i:" + std::to_string(value.get<Json::number_integer_t>());
    case Json::value_t::number_float:
      // Seventeen significant digits tell every double apart: 0.1 prints as 0.10000000000000001.
      std::snprintf(number, sizeof number, "f:%.17g", value.get<double>());
      return number;
    case Json::value_t::string: {
      std::string out = "s:\"";
      for (unsigned char c : value.get_ref<const Json::string_t&>()) {
        // Control bytes are escaped, so a NUL shows as \x00 instead of ending the expected C
        // string.
        if (c < 0x20) {
          std::snprintf(number, sizeof number, "\\x%02x", c);
          out += number;
        } else {
          out += static_cast<char>(c);
        }
      }
      return out + "\"";
    }
    case Json::value_t::boolean:
      return value.get<bool>() ? "b:true" : "b:false";
    case Json::value_t::null:
      return "n";
    case Json::value_t::array: {
      std::string out = "[";
      // The comma goes in only once out holds more than the opening bracket, that is, from the
      // second item on.
      for (const auto& item : value) out += (out.size() > 1 ? "," : "") + typed(item);
      return out + "]";
    }
    case Json::value_t::object: {
      std::string out = "{";
      for (auto it = value.begin(); it != value.end(); ++it) {
        // Keys come out in the object's sorted order, so a body's key order does not show in the
        // text.
        out += (out.size() > 1 ? "," : "") + it.key() + ":" + typed(*it);
      }
      return out + "}";
    }
    default:
      return "?";
  }
}

struct BodyCase {
  const char* name;
  std::string body;
  const char* expected;  // nullptr: refused
  // Whether parseFast alone accepts the body; false for "-0" read as an integer, integers past 64
  // bits, a byte order mark and every refused body.
  bool readBySimdjson;
};

TEST(JsonBodyParserTest, BuildsNlohmannsValueOrRefusesAsItDoes) {
  // "2020-01-05" keeps the fast read because its "-0" is followed by a digit; "a -0" beside a zero
  // integer does not, since the text scan cannot tell strings from numbers.
  const BodyCase cases[] = {
      {"zero", "0", "u:0", true},
      {"negative zero is a signed integer", "-0", "i:0", false},
      {"negative zero in a list", "[1,-0]", "[u:1,i:0]", false},
      {"negative zero float", "-0.0", "f:-0", true},
      {"zero float", "0.0", "f:0", true},
      {"exponent makes a float", "1e2", "f:100", true},
      {"capital exponent", "1E2", "f:100", true},
      {"negative", "-5", "i:-5", true},
      {"largest unsigned", "18446744073709551615", "u:18446744073709551615", true},
      {"past unsigned is a float", "18446744073709551616", "f:1.8446744073709552e+19", false},
      {"smallest signed", "-9223372036854775808", "i:-9223372036854775808", true},
      {"past signed is a float", "-9223372036854775809", "f:-9.2233720368547758e+18", false},
      {"thirty digits", "123456789012345678901234567890", "f:1.2345678901234568e+29", false},
      {"underflow to zero", "1e-400", "f:0", true},
      {"nearest double", "0.1", "f:0.10000000000000001", true},
      {"NUL in a string", "\"a\\u0000b\"", "s:\"a\\x00b\"", true},
      {"surrogate pair", "\"\\ud83d\\ude00\"", "s:\"\xF0\x9F\x98\x80\"", true},
      {"escapes", "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "s:\"\"\\/\\x08\\x0c\\x0a\\x0d\\x09\"", true},
      {"the last of a duplicate key wins", "{\"a\":1,\"b\":[true,null],\"a\":{\"c\":-1}}",
       "{a:{c:i:-1},b:[b:true,n]}", true},
      {"keys out of order", "{\"b\":1,\"a\":false}", "{a:b:false,b:u:1}", true},
      {"dates with dashes", "{\"d\":\"2020-01-05\",\"n\":0}", "{d:s:\"2020-01-05\",n:u:0}", true},
      {"a dash and zero in a string beside a zero", "{\"s\":\"a -0\",\"n\":0}",
       "{n:u:0,s:s:\"a -0\"}", false},
      {"byte order mark", "\xEF\xBB\xBF{\"a\":1}", "{a:u:1}", false},
      {"blank around", " \t[1]\r\n", "[u:1]", true},
      {"empty containers", "[{},[]]", "[{},[]]", true},
      {"trailing garbage", "[1,2]x", nullptr, false},
      {"two documents", "{} {}", nullptr, false},
      {"trailing comma", "{\"a\":1,}", nullptr, false},
      {"lone high surrogate", "\"\\ud83d\"", nullptr, false},
      {"lone low surrogate", "\"\\ude00\"", nullptr, false},
      {"raw tab in a string", "\"a\tb\"", nullptr, false},
      {"float overflow", "1e400", nullptr, false},
      {"leading zero", "01", nullptr, false},
      {"UTF-8 surrogate", "\"\xED\xA0\x80\"", nullptr, false},
      {"cut short", "{\"a\":[1", nullptr, false},
      {"not JSON", "<html>", nullptr, false},
      {"empty", "", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Values start as a string so that a refusal is seen to reset them to null.
    Json value = "left over";
    const bool parsed = JsonBodyParser::parse(c.body, value);
    Json fast = "left over";
    // parseFast is checked alone because parse falling back would hide which reader took the body.
    EXPECT_EQ(JsonBodyParser::parseFast(c.body, fast), c.readBySimdjson);
    Json reference;
    const bool referenceParsed = JsonBodyParser::parseReference(c.body, reference);
    if (!c.expected) {
      EXPECT_FALSE(parsed);
      EXPECT_FALSE(referenceParsed);
      EXPECT_TRUE(value.is_null());
      continue;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(typed(value), c.expected);
    EXPECT_EQ(typed(reference), c.expected);
    // A fast read that declined leaves null, rendered as "n".
    EXPECT_EQ(typed(fast), c.readBySimdjson ? c.expected : "n");
  }
}

TEST(JsonBodyParserTest, RefusesNestingDeeperThanTheLimit) {
  // The first pass nests arrays, the second objects with the key "a".
  for (const auto& [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
    std::string allowed = "1";
    // Wrapping "1" 128 times gives the deepest document allowed; deeper adds one level more.
    for (int i = 0; i < 128; ++i) allowed = open + allowed + close;
    const std::string deeper = open + allowed + close;
    // Far past the limit, it must still be refused by the readers rather than read.
    const std::string muchDeeper = std::string(5000, '[') + std::string(5000, ']');
    Json value;
    EXPECT_TRUE(JsonBodyParser::parse(allowed, value));
    const Json* inner = &value;
    int depth = 0;
    while (inner->is_structured()) inner = &*inner->begin(), ++depth;
    EXPECT_EQ(depth, 128);
    EXPECT_EQ(typed(*inner), "u:1");
    EXPECT_FALSE(JsonBodyParser::parse(deeper, value));
    EXPECT_TRUE(value.is_null());
    // simdjson refuses it too, so the refusal does not rest on nlohmann's reader alone.
    EXPECT_FALSE(JsonBodyParser::parseFast(deeper, value));
    EXPECT_FALSE(JsonBodyParser::parse(muchDeeper, value));
  }
}

TEST(JsonBodyParserTest, ReadsABodyWithoutSpareRoomAndOneWithIt) {
  std::string tight = "{\"list\":[1,2,3]}";
  // shrink_to_fit asks to drop spare capacity, so the parser may need its padded copy; roomy
  // reserves 1024 bytes so the string's own room can serve.
  tight.shrink_to_fit();
  std::string roomy = tight;
  roomy.reserve(1024);
  for (const std::string* body : {&tight, &roomy}) {
    Json value;
    EXPECT_TRUE(JsonBodyParser::parseFast(*body, value));
    EXPECT_EQ(typed(value), "{list:[u:1,u:2,u:3]}");
  }
}

TEST(JsonBodyParserTest, ReadsABigBodyAsASmallOne) {
  // Past the size whose parser a thread keeps: read by a parser of its own.
  std::string body = "[";
  // Each string holds "-0" followed by a quote, the pattern the negative-zero scan matches.
  for (int i = 0; i < 20000; ++i) body += (i ? ",\"" : "\"") + std::to_string(i) + "-0\"";
  // The only number is -1, negative, so the scan for "-0" is never consulted and parseFast keeps
  // the body despite those strings.
  body += ",-1]";
  ASSERT_GT(body.size(), 64u * 1024);
  Json value;
  ASSERT_TRUE(JsonBodyParser::parseFast(body, value));
  // 20000 strings plus the trailing -1.
  ASSERT_EQ(value.size(), 20001u);
  EXPECT_EQ(typed(value[19999]), "s:\"19999-0\"");
  EXPECT_EQ(typed(value[20000]), "i:-1");
}

}  // namespace
}  // namespace net
