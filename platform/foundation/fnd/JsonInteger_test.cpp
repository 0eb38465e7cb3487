/*
 * Runs one table of JSON texts through jsonInteger: signed, unsigned and floating numbers past the
 * bounds, numeric text, booleans, null and containers.
 */
#include "fnd/JsonInteger.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace fnd {
namespace {

TEST(JsonIntegerTest, ReadsEveryKindOfValueWithinTheBounds) {
  struct Case {
    const char* json;
    long long expected;
  };
  // Text goes through strtoll, which stops at the first character that is not a digit. So "1e19"
  // gives 1, not the float's bound, and "nan" or "inf" give 0.
  const Case cases[] = {
      {"42", 42},
      {"-7", -7},
      {"2147483648", 2147483648LL},  // 2^31: past int, well within long long
      {"-2147483649", -2147483649LL},
      {"2.9", 2},
      {"-2.9", -2},
      {"0.5", 0},
      {"1e19", 9223372036854775807LL},
      {"-1e19", -9223372036854775807LL - 1},
      {"1e308", 9223372036854775807LL},
      {"9223372036854775807", 9223372036854775807LL},
      {"9223372036854775808", 9223372036854775807LL},   // read as unsigned
      {"18446744073709551615", 9223372036854775807LL},  // 2^64 - 1
      {"-9223372036854775808", -9223372036854775807LL - 1},
      {"9.2233720368547758e18", 9223372036854775807LL},  // 2^63 as a double, one past the top
      {R"("12")", 12},
      {R"(" -3")", -3},
      {R"("12abc")", 12},
      {R"("1e19")", 1},
      {R"("99999999999999999999")", 9223372036854775807LL},
      {R"("-99999999999999999999")", -9223372036854775807LL - 1},
      {R"("nan")", 0},
      {R"("inf")", 0},
      {R"("abc")", 0},
      {R"("")", 0},
      {"true", 1},
      {"false", 0},
      {"null", 0},
      {"[5]", 0},
      {R"({"a":5})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Each text is parsed first, so its JSON kind (unsigned, signed, float or string) picks the
    // branch in jsonInteger.
    EXPECT_EQ(jsonInteger(Json::parse(c.json)), c.expected);
  }
}

}  // namespace
}  // namespace fnd
