/*
 * Exercises the small collection, number and string helpers: set and add that skip nothing-values,
 * reduce, match and filter over vectors, decimal text of JSON numbers, percent-escaping, and the
 * width and quality suffix added only to pictures on the configured content host.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/util/Array+QLFoundation.h"
#include "core/util/Array+QLSafe.h"
#include "core/util/Dictionary+QLSafe.h"
#include "core/util/Number+QLAdditions.h"
#include "core/util/String+QiniuClip.h"
#include "core/util/String+SimCategory.h"
#include "fnd/Settings.h"

namespace {

TEST(CollectionsQLSafeTest, NilIsNotSetOrAdded) {
  fnd::Json dictionary = {{"a", "kept"}};
  // Three kinds of nothing, a null JSON, an empty optional and a null char pointer, each leave the
  // existing "a" untouched.
  ql_safeSetObject(dictionary, "a", fnd::Json());
  ql_safeSetObject(dictionary, "a", std::optional<std::string>());
  ql_safeSetObject(dictionary, "a", static_cast<const char*>(nullptr));
  EXPECT_EQ(dictionary, (fnd::Json{{"a", "kept"}}));
  ql_safeSetObject(dictionary, "b", std::optional<std::string>("x"));
  // Zero is a value, not nothing, so it is stored.
  ql_safeSetObject(dictionary, "c", fnd::Json(0));
  EXPECT_EQ(dictionary, (fnd::Json{{"a", "kept"}, {"b", "x"}, {"c", 0}}));

  fnd::Json array = fnd::Json::array();
  ql_safeAddObject(array, fnd::Json());
  ql_safeAddObject(array, fnd::Json("x"));
  EXPECT_EQ(array, fnd::Json::array({"x"}));
  std::vector<std::shared_ptr<int>> pointers;
  // An empty shared pointer is skipped like a null JSON.
  ql_safeAddObject(pointers, std::shared_ptr<int>());
  ql_safeAddObject(pointers, std::make_shared<int>(1));
  EXPECT_EQ(pointers.size(), 1u);
}

TEST(CollectionsQLFoundationTest, ReduceMatchFilter) {
  std::vector<int> numbers = {3, 4, 5, 6};
  // Folds from the left: ((3·10 + 4)·10 + 5)·10 + 6 = 3456; an empty vector gives no value.
  EXPECT_EQ(reduce(numbers, [](const int& a, const int& b) { return a * 10 + b; }), 3456);
  EXPECT_EQ(reduce(std::vector<int>{}, [](const int& a, const int&) { return a; }), std::nullopt);
  // The predicate also gets the index: 4 is even but at index 1, so the first hit is 6 at index 3.
  EXPECT_EQ(match(numbers, [](const int& n, std::size_t i) { return n % 2 == 0 && i > 1; }), 6);
  EXPECT_EQ(match(numbers, [](const int& n, std::size_t) { return n > 9; }), std::nullopt);
  EXPECT_EQ(filter(numbers, [](const int& n) { return n % 2 == 1; }), (std::vector<int>{3, 5}));
}

TEST(NumberQLAdditionsTest, DecimalText) {
  EXPECT_EQ(toString(fnd::Json(3)), "3");
  EXPECT_EQ(toString(fnd::Json(-12)), "-12");
  EXPECT_EQ(toString(fnd::Json(2.5)), "2.5");
  // A whole double prints without a fraction, and true prints as 1.
  EXPECT_EQ(toString(fnd::Json(2.0)), "2");
  EXPECT_EQ(toString(fnd::Json(true)), "1");
}

TEST(StringSimCategoryTest, EscapesAllButLettersDigitsAndThreeMarks) {
  // Only letters, digits, "-", "_" and "." stay; "~" and every other mark, the space included,
  // become uppercase %XX.
  EXPECT_EQ(encodeURLWithEncoding("aZ9-_.~:/?#[]@!$ &'()*+,;=\"<>%{}|\\^`"),
            "aZ9-_.%7E%3A%2F%3F%23%5B%5D%40%21%24%20%26%27%28%29%2A%2B%2C%3B%3D%22%3C%3E%25%7B%7D%"
            "7C%5C%5E%60");
  // A non-ASCII character is escaped byte by byte in UTF-8, and a byte that is not valid UTF-8
  // yields an empty string.
  EXPECT_EQ(encodeURLWithEncoding("家"), "%E5%AE%B6");
  EXPECT_EQ(encodeURLWithEncoding("\xff"), "");
}

TEST(StringQiniuClipTest, OnlyCdnPicturesAreResized) {
  EXPECT_EQ(kQLContentCDNDomain(), "cdn.quillor.example");
  // Width 50 is doubled to w/100 in the suffix, followed by the quality.
  EXPECT_EQ(imageURLStringWithWidth("http://cdn.quillor.example/a.png", 50, 80),
            "http://cdn.quillor.example/a.png?imageView/1/w/100/q/80");
  // Other hosts and an empty text come back unchanged.
  EXPECT_EQ(imageURLStringWithWidth("http://other.example/a.png", 50, 80), "http://other.example/a.png");
  EXPECT_EQ(imageURLStringWithWidth("", 50, 80), "");
}

TEST(StringQiniuClipTest, TheCdnHostComesFromTheSettings) {
  // A copy of the shared settings with another host replaces them, and the host check follows the
  // new value.
  fnd::Settings settings = fnd::Settings::shared();
  settings.contentCDNHost = "127.0.0.1:8360";
  fnd::Settings::override(settings);
  EXPECT_EQ(imageURLStringWithWidth("http://127.0.0.1:8360/a.png", 10, 70),
            "http://127.0.0.1:8360/a.png?imageView/1/w/20/q/70");
  // The default host is no longer matched.
  EXPECT_EQ(imageURLStringWithWidth("http://cdn.quillor.example/a.png", 10, 70),
            "http://cdn.quillor.example/a.png");
  // With an empty host no URL is resized.
  settings.contentCDNHost = "";
  fnd::Settings::override(settings);
  EXPECT_EQ(imageURLStringWithWidth("http://127.0.0.1:8360/a.png", 10, 70), "http://127.0.0.1:8360/a.png");
}

}  // namespace
