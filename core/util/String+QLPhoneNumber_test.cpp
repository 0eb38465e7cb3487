/*
 * Checks isMobilePhoneNumber on full and masked numbers and on texts one digit short or long, with
 * a wrong first digit, a space, a letter, a plus or a trailing line break.
 */
#include "core/util/String+QLPhoneNumber.h"

#include <gtest/gtest.h>

namespace {

TEST(StringQLPhoneNumberTest, MobileNumbers) {
  struct Case {
    const char* text;
    bool mobile;
  } cases[] = {
      {"13812345678", true},   {"138****5678", true},  {"1**********", true},
      {"23812345678", false},  {"1381234567", false},  {"138123456789", false},
      {"138 1234567", false},  {"+13812345678", false}, {"", false},
      {"1381234567a", false},  {"13812345678\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isMobilePhoneNumber(c.text), c.mobile) << c.text;
}

}  // namespace
