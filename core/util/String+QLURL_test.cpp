/*
 * Checks URL building, encoding round trips and decoding edge cases.
 */
#include "core/util/String+QLURL.h"

#include <gtest/gtest.h>

namespace {

// The rows with a space and with Chinese in the path show only what a URL can't hold being
// escaped; "?", "=" and "#" stay as written.
TEST(StringQLURLTest, ToURL) {
  struct Case {
    std::string text;
    std::optional<std::string> url;
  } cases[] = {
      {"", std::nullopt},
      {"http://127.0.0.1:8360/parent/app/config?a=1", "http://127.0.0.1:8360/parent/app/config?a=1"},
      {"http://host/a b.png", "http://host/a%20b.png"},
      {"http://host/图片.png?x=#y", "http://host/%E5%9B%BE%E7%89%87.png?x=#y"},
      {"quillor://app/behavior?tab=1", "quillor://app/behavior?tab=1"},
  };
  for (const auto& c : cases) {
    auto url = ql_toURL(c.text);
    ASSERT_EQ(url.has_value(), c.url.has_value()) << c.text;
    if (url) EXPECT_EQ(url->absoluteString(), *c.url);
  }
}

TEST(StringQLURLTest, EncodeAndDecode) {
  struct Case {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"abcXYZ019-_.~", "abcXYZ019-_.~"},
      {"a b&c=d/e?", "a%20b%26c%3Dd%2Fe%3F"},
      {"家长", "%E5%AE%B6%E9%95%BF"},
  };
  // Each row is checked both ways: decoding the encoded text gives the original back.
  for (const auto& c : cases) {
    EXPECT_EQ(URLEncodedString(c.text), c.encoded);
    EXPECT_EQ(URLDecodedString(c.encoded), c.text);
  }
}

// Lone or malformed escapes stay as text, lower-case hex decodes, and bytes that aren't UTF-8 give
// nothing.
TEST(StringQLURLTest, DecodingKeepsLoneEscapesAndRefusesWhatIsNotUtf8) {
  EXPECT_EQ(URLDecodedString("100%"), "100%");
  EXPECT_EQ(URLDecodedString("%zz%4"), "%zz%4");
  EXPECT_EQ(URLDecodedString("%e5%ae%b6"), "家");
  EXPECT_EQ(URLDecodedString("%FF%FE"), std::nullopt);
}

}  // namespace
