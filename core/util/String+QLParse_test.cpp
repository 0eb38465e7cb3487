/*
 * Checks the URL-parameter parser and writer.
 */
#include "core/util/String+QLParse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// Covers a piece without "=" dropped, a value keeping its later "=", a repeated key won by its
// last value and "%20" left undecoded.
TEST(StringQLParseTest, ParsesPairsSkippingPiecesWithoutEquals) {
  EXPECT_EQ(dictionaryByParseInURLParameterFormat("tab=1&x&y=a=b"),
            (fnd::Json{{"tab", "1"}, {"y", "a=b"}}));
  EXPECT_EQ(dictionaryByParseInURLParameterFormat("a=1&a=2&b=%20"),
            (fnd::Json{{"a", "2"}, {"b", "%20"}}));
  EXPECT_EQ(dictionaryByParseInURLParameterFormat(""), fnd::Json::object());
}

// The expected text has "a" before "b" though "b" was written first, so output follows the
// object's key order; null "c" is skipped.
TEST(StringQLParseTest, WritesPairsUnescapedWithoutNulls) {
  fnd::Json dictionary = {{"b", "x y"}, {"a", 1}, {"c", nullptr}, {"d", 2.5}};
  EXPECT_EQ(urlParameterFormatStringWithDictionary(dictionary), "a=1&b=x y&d=2.5");
}

}  // namespace
