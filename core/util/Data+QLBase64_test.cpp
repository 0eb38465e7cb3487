/*
 * Round-trips the RFC 4648 examples and a three-byte binary case, then checks line breaking, the
 * decoder's lenient rules and URL escaping.
 */
#include "core/util/Data+QLBase64.h"

#include <gtest/gtest.h>

namespace {

TEST(DataQLBase64Test, EncodesWithPadding) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  // Each case is also decoded back, so the encoder's padding and the decoder's padding branch are
  // checked against each other.
  for (const auto& c : cases) {
    EXPECT_EQ(base64Encoding(c.bytes), c.text);
    EXPECT_EQ(dataWithBase64EncodedString(c.text), c.bytes);
  }
}

TEST(DataQLBase64Test, BreaksLinesAfterTheGroupThatReachesTheLength) {
  EXPECT_EQ(base64EncodingWithLineLength("foobarfoobar", 8), "Zm9vYmFy\nZm9vYmFy\n");
  // Line length 6 rounds up to 8; the short last line gets no newline.
  EXPECT_EQ(base64EncodingWithLineLength("foobarfoo", 6), "Zm9vYmFy\nZm9v");
  EXPECT_EQ(base64EncodingWithLineLength("foobar", 0), "Zm9vYmFy");
}

TEST(DataQLBase64Test, DecodesLeniently) {
  struct Case {
    std::optional<std::string> text;
    std::string bytes;
  } cases[] = {
      {std::nullopt, ""},
      {"Zm9v\nYmFy", "foobar"},    // outside the alphabet: skipped
      {"Zm9vY", "foo"},            // incomplete last group: dropped
      {"Zg=", "f"},                // padding ends the data
      {"Zm9v=Zm9v", "foo"},        // "=" at a group's start ends it
      {"Zm8=Zm9v", "fo"},
      {"Z=", std::string(1, 'd')},  // one character: one byte of its bits
  };
  for (const auto& c : cases) EXPECT_EQ(dataWithBase64EncodedString(c.text), c.bytes) << c.text.value_or("nil");
}

TEST(DataQLBase64Test, UrlEncodedKeepsOnlyLettersAndDigits) {
  // "-", "_", "." and "~" are escaped here as well, unlike in encodeURLWithEncoding.
  EXPECT_EQ(urlEncodedString("aZ09-_.~ \xE5"), "aZ09%2D%5F%2E%7E%20%E5");
}

}  // namespace
