#include "features/web/SimPictureTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::vector<std::string> tagsOf(const std::string& html) {
  auto found = SimPictureTags::find(html);
  return {found.begin(), found.end()};
}

TEST(SimPictureTagsTest, FindsEachTagThePictureRuleDescribes) {
  struct Case {
    const char* name;
    std::string html;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {"double-quoted", "<p>算一算</p><img src=\"http://q.test/1.png\"><p>=?</p>", {"<img src=\"http://q.test/1.png\">"}},
      {"upper case", "<IMG SRC=\"http://q.test/1.png\" ALT=\"公式\">", {"<IMG SRC=\"http://q.test/1.png\" ALT=\"公式\">"}},
      {"mixed case", "<ImG class=f sRc=\"a.png\">", {"<ImG class=f sRc=\"a.png\">"}},
      {"single-quoted", "<img src='http://q.test/2.png'>", {"<img src='http://q.test/2.png'>"}},
      {"unquoted", "<img src=http://q.test/3.png>", {}},
      {"no src", "<img alt=\"图\" width=\"20\">", {}},
      {"src last", "<img alt=\"图\" width=\"20\" src=\"http://q.test/4.png\">",
       {"<img alt=\"图\" width=\"20\" src=\"http://q.test/4.png\">"}},
      {"empty src", "<img src=\"\">", {}},
      {"src straight after the name", "<imgsrc=\"a.png\">", {}},
      // No '>' at all: no tag. With one later, the tag runs up to it.
      {"unterminated", "<p>看图</p><img src=\"http://q.test/5.png\"", {}},
      {"unterminated before more text", "<img src=\"http://q.test/5.png\" <p>下一题</p>",
       {"<img src=\"http://q.test/5.png\" <p>"}},
      {"unterminated source", "<img src=\"http://q.test/5.png>", {}},
      // The source ends at the first quote of either kind; a '>' inside it does not end the tag.
      {"mismatched quotes", "<img src=\"a.png' alt=\"x\">", {"<img src=\"a.png' alt=\"x\">"}},
      {"'>' in the source", "<img src=\"a>b.png\">", {"<img src=\"a>b.png\">"}},
      // The last src= before the first '>' decides where the tag ends.
      {"two sources", "<img src='a' x src='b>c'>d>", {"<img src='a' x src='b>c'>"}},
      {"two tags", "<img src=\"1.png\"><br><img alt='y' src='2.png'/>",
       {"<img src=\"1.png\">", "<img alt='y' src='2.png'/>"}},
      {"an opening inside another", "<img <img src=\"a.png\">", {"<img <img src=\"a.png\">"}},
      {"a failed tag before a good one", "<img alt=x><img src=\"a.png\">", {"<img src=\"a.png\">"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(tagsOf(c.html), c.tags) << c.name;
}

// A formula inlined as a data address: one tag of a megabyte, which a recursive regex
// matcher could not read without overflowing the main thread's stack.
TEST(SimPictureTagsTest, AMegabyteTagIsOneTag) {
  const std::string tag = "<img src=\"data:image/png;base64," + std::string(1'000'000, 'A') + "\" alt=\"公式\">";
  const std::string html = "<p>计算</p>" + tag + "<p>=?</p><img src='http://q.test/6.png'>";
  EXPECT_EQ(tagsOf(html), (std::vector<std::string>{tag, "<img src='http://q.test/6.png'>"}));

  struct Case {
    const char* name;
    std::string html;
    std::size_t tags;
  };
  // Forms that make a backtracking search read the text again from every place.
  const Case hostile[] = {
      {"a source never closed", "<img src=\"" + std::string(1'000'000, 'A') + ">", 0},
      {"a tag never closed", "<img src=\"x\"" + std::string(1'000'000, ' '), 0},
      {"openings without an end", repeated("<img ", 200'000), 0},
      {"sources without an end", "<img " + repeated("src='", 200'000) + ">", 1},
      {"tags without a source", repeated("<img alt=x>", 100'000), 0},
  };
  for (const auto& c : hostile) EXPECT_EQ(SimPictureTags::find(c.html).size(), c.tags) << c.name;
}

// Openings that one '>' ends: none is a tag, and the scan goes on after that '>' at once. A
// scan that went on from each opening instead would find the same nothing, reading up to the
// '>' again from each: seconds for 300 KB, hours for these 10 MB, which the test's time limit
// fails, while one pass reads them in milliseconds. The size is the catch, not a timing.
TEST(SimPictureTagsTest, OpeningsThatOneEndClosesAreReadOnce) {
  EXPECT_EQ(SimPictureTags::find(repeated("<img ", 2'000'000) + ">").size(), 0u);
}

}  // namespace
