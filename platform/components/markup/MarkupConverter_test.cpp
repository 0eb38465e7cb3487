#include "markup/MarkupConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gfx::AttributedString;
using gfx::Color;
using gfx::Font;
using gfx::TextAttributes;
using markup::MarkupConverter;

TextAttributes markupAttributes(std::optional<Font> font, std::optional<Color> color = std::nullopt) {
  TextAttributes a;
  a.font = font;
  a.color = color;
  return a;
}

const markup::StyleBook& markupStyleBook() {
  static const markup::StyleBook book = {
      {"BigFont", {Font::boldSystemFont(15), std::nullopt}},
      {"SmallFont", {Font::systemFont(12), std::nullopt}},
      {"blueColor", {Font::named("Arial-BoldMT", 13), Color::rgb(68, 205, 252)}},
      {"whiteColor", {std::nullopt, Color::whiteColor()}},
  };
  return book;
}

TEST(MarkupConverterTest, TextAndRuns) {
  const auto big = markupAttributes(Font::boldSystemFont(15));
  const auto small = markupAttributes(Font::systemFont(12));
  // Arial-BoldMT is not installed: gfx gives the bold system font of that size.
  const auto blue = markupAttributes(Font::named("Arial-BoldMT", 13), Color::rgb(68, 205, 252));
  const auto white = markupAttributes(std::nullopt, Color::whiteColor());
  struct Case {
    const char* markup;
    const char* text;
    std::vector<AttributedString::Run> runs;
  } cases[] = {
      {"<BigFont>85%</BigFont><SmallFont>正确率</SmallFont>", "85%正确率", {{{0, 3}, big}, {{3, 3}, small}}},
      // Nested: the inner tag wins for what it sets and keeps the rest of the outer one.
      {"<BigFont>a<whiteColor>b</whiteColor>c</BigFont>",
       "abc",
       {{{0, 1}, big}, {{1, 1}, markupAttributes(Font::boldSystemFont(15), Color::whiteColor())}, {{2, 1}, big}}},
      {"<whiteColor><blueColor>x</blueColor></whiteColor>", "x", {{{0, 1}, blue}}},
      // Untagged text carries nothing, so the label's own font and colour show.
      {"共<BigFont>12</BigFont>次", "共12次", {{{0, 1}, {}}, {{1, 2}, big}, {{3, 1}, {}}}},
      // A line break stays a line break.
      {"<SmallFont>正确率的</SmallFont>\n<BigFont>3个</BigFont>", "正确率的\n3个",
       {{{0, 4}, small}, {{4, 1}, {}}, {{5, 2}, big}}},
      // Unknown tags are dropped; their text keeps the enclosing attributes.
      {"<BigFont>a<Huge>b</Huge>c</BigFont>", "abc", {{{0, 3}, big}}},
      {"<>x</>", "x", {{{0, 1}, {}}}},
      // A closing tag that matches nothing is dropped; an unclosed tag runs to the end.
      {"a</BigFont><SmallFont>b", "ab", {{{0, 1}, {}}, {{1, 1}, small}}},
      // Closing an outer tag ends the ones left open inside it.
      {"<BigFont>a<SmallFont>b</BigFont>c</SmallFont>", "abc", {{{0, 1}, big}, {{1, 1}, small}, {{2, 1}, {}}}},
      // Literal "<" that opens no tag, and entities.
      {"1 < 2 <BigFont>&lt;b&gt; &amp; &nbsp;</BigFont>", "1 < 2 <b> & &nbsp;", {{{0, 6}, {}}, {{6, 12}, big}}},
      {"a<b", "a<b", {{{0, 3}, {}}}},
      {"<BigFont></BigFont>", "", {}},
  };
  for (const auto& c : cases) {
    AttributedString s = MarkupConverter::attributedString(c.markup, markupStyleBook());
    EXPECT_EQ(s.string(), c.text) << c.markup;
    EXPECT_EQ(s.runs(), c.runs) << c.markup;
  }
}

TEST(MarkupConverterTest, LiteralValuesShowAsTyped) {
  struct Case {
    const char* value;
    const char* written;
  } cases[] = {
      {"<BigFont>", "&lt;BigFont&gt;"},
      {"a&lt;b", "a&amp;lt;b"},
      {"王小雨 <3", "王小雨 &lt;3"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MarkupConverter::literal(c.value), c.written);
    std::string markup = "<SmallFont>" + MarkupConverter::literal(c.value) + "</SmallFont>";
    AttributedString s = MarkupConverter::attributedString(markup, markupStyleBook());
    EXPECT_EQ(s.string(), c.value);
    if (!s.empty()) EXPECT_EQ(s.runs().size(), 1u) << c.value;
  }
}

}  // namespace
