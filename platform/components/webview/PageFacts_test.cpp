/*
 * Checks PageFacts::read against answers a page could send: a table of well-formed and malformed
 * objects with the boxes and sizes each must keep, answers that are not objects, and the two
 * bounds on text count and text length.
 */
#include "webview/PageFacts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace webview {
namespace {

TEST(PageFactsTest, KeepsWhatARealPageCouldShowAndNothingElse) {
  struct Case {
    const char* name;
    std::string answer;
    std::vector<ui::TextBox> texts;
    double width;
    double height;
  };
  // Each case gives the answer and exactly what must survive it; every answer here is an object,
  // so read must never return nullopt.
  const std::vector<Case> cases = {
      {"a page", R"({"texts":[["课程",16,8.5,64,22]],"width":375,"height":1120,"x":0,"y":0})",
       {{"课程", gfx::Rect(16, 8.5, 64, 22)}}, 375, 1120},
      {"no texts", R"({"width":375,"height":400})", {}, 375, 400},
      {"wrong types", R"({"texts":[[1,2,3,4,5],["假",null,"a",{},[]],"x",["真",0,0,1,1]],"width":"wide","height":[]})",
       {{"真", gfx::Rect(0, 0, 1, 1)}}, 0, 0},
      {"texts not a list", R"({"texts":{"a":1},"width":10,"height":20})", {}, 10, 20},
      {"short and long boxes", R"({"texts":[["a",0,0,1],["b",0,0,1,1,1],["c",0,0,1,1]]})", {{"c", gfx::Rect(0, 0, 1, 1)}}, 0, 0},
      {"empty boxes", R"({"texts":[["a",0,0,0,5],["b",0,0,5,-1]]})", {}, 0, 0},
      {"sizes no page has", R"({"texts":[["a",1e308,0,1,1],["b",0,0,1e300,1]],"width":1e308,"height":-5})", {}, 33554432, 0},
      {"negative origin", R"({"texts":[["a",-20,-4,30,10]]})", {{"a", gfx::Rect(-20, -4, 30, 10)}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto facts = PageFacts::read(c.answer);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->texts, c.texts);
    EXPECT_EQ(facts->width, c.width);
    EXPECT_EQ(facts->height, c.height);
  }
}

TEST(PageFactsTest, AnAnswerThatIsNoObjectSaysNothing) {
  // Text that is not JSON, truncated JSON, a JSON array or string, and malformed input all give
  // nullopt.
  for (const char* answer : {"", "x", "[1,2]", "\"{}\"", "null", "{\"texts\":[", "{\"a\":\"\xff\"}"}) {
    EXPECT_FALSE(PageFacts::read(answer)) << answer;
  }
}

TEST(PageFactsTest, InventedTextsAndLongTextsAreBounded) {
  // 300,000 boxes, as a page that replaces JSON.stringify reports them.
  std::string answer = R"({"texts":[)";
  // 300,000 valid boxes; reading stops after the first 2000.
  for (int i = 0; i < 300000; ++i) answer += std::string(i ? "," : "") + R"(["假",1,1,10,10])";
  answer += "]}";
  auto facts = PageFacts::read(answer);
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->texts.size(), 2000u);
  EXPECT_EQ(facts->texts.back(), (ui::TextBox{"假", gfx::Rect(1, 1, 10, 10)}));

  // 4,095 bytes and a three-byte character: the character does not fit and goes whole.
  const std::string text = std::string(4095, 'a') + "汉";
  facts = PageFacts::read(R"({"texts":[[")" + text + R"(",0,0,1,1]]})");
  ASSERT_TRUE(facts);
  ASSERT_EQ(facts->texts.size(), 1u);
  // Only the 4095 single-byte characters remain.
  EXPECT_EQ(facts->texts[0].text, std::string(4095, 'a'));
}

}  // namespace
}  // namespace webview
