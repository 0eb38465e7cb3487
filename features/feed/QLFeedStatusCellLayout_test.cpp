/*
 * Checks, at a width of 375, that a layout's bands add up as the cell expects. It covers the empty
 * status, pictures filling the width and capped at a square, fallback sizes written back into the
 * model, the text, praise and comment bands, the feed's cap on long comments, how a comment row's
 * text and name ranges are built, and making layouts on the global queue without measuring on the
 * main thread.
 */
#include "features/feed/QLFeedStatusCellLayout.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <latch>

#include "features/feed/QLFeedText.h"
#include "fnd/DispatchQueue.h"

namespace {

// Builds the model from JSON the same way the app's parsing does, so missing keys take the model's
// defaults.
std::shared_ptr<QLFeedStatusModel> layoutStatusOf(const fnd::Json& json) {
  return QLBaseModel::modelWithJson<QLFeedStatusModel>(json);
}

fnd::Json layoutComment(const std::string& from, const std::string& to, const std::string& content) {
  // Every comment shares the same replyID, which these measurements never read.
  fnd::Json c = {{"replyID", "1"}, {"fromUserName", from}, {"content", content}};
  // The toUserName key is left out entirely when there is no reply target.
  if (!to.empty()) c["toUserName"] = to;
  return c;
}

TEST(QLFeedStatusCellLayoutTest, AnEmptyStatusIsTheHeadTheButtonsAndASeparator) {
  auto layout = QLFeedStatusCellLayout::initWithStatus(layoutStatusOf(fnd::Json::object()), false, 375);
  // 57 head + 9 + 39 buttons with separator + 12 bottom.
  EXPECT_EQ(layout->height(), 117);
  EXPECT_TRUE(layout->hasSeperationLine());
  EXPECT_EQ(layout->operationViewHeight(), 39);
  EXPECT_EQ(layout->picSize(), (gfx::Size{0, 0}));
  EXPECT_EQ(QLFeedStatusCellLayout::initWithStatus(nullptr, false, 375), nullptr);
}

TEST(QLFeedStatusCellLayoutTest, PicturesFillTheWidthAndAreAtMostASquare) {
  struct Case {
    const char* name;
    fnd::Json json;
    gfx::Size picSize;
    double picWidth, picHeight;  // written back into the status
    double height;
  } cases[] = {
      {"750 x 500", {{"picture", "p"}, {"picture_width", 750}, {"picture_height", 500}}, {375, 250}, 750, 500, 367},
      {"300 x 900", {{"picture", "p"}, {"picture_width", 300}, {"picture_height", 900}}, {375, 375}, 300, 900, 492},
      {"375 x 200", {{"picture", "p"}, {"picture_width", 375}, {"picture_height", 200}}, {375, 200}, 375, 200, 317},
      {"no width", {{"picture", "p"}, {"picture_height", 500}}, {375, 375}, 375, 500, 492},
      {"no sizes", {{"picture", "p"}}, {375, 375}, 375, 375, 492},
      {"no address", {{"picture_width", 0}, {"picture_height", -3}}, {0, 0}, 375, 375, 117},
  };
  for (const Case& c : cases) {
    auto status = layoutStatusOf(c.json);
    auto layout = QLFeedStatusCellLayout::initWithStatus(status, false, 375);
    EXPECT_EQ(layout->picSize(), c.picSize) << c.name;
    // None of these cases has content, so the picture-to-text gap stays 0 even with a picture.
    EXPECT_EQ(layout->picAndTextMargin(), 0) << c.name;
    EXPECT_EQ(status->picWidth(), c.picWidth) << c.name;
    EXPECT_EQ(status->picHeight(), c.picHeight) << c.name;
    EXPECT_EQ(layout->height(), c.height) << c.name;
  }
}

TEST(QLFeedStatusCellLayoutTest, TextPraisesAndCommentsAddTheirBands) {
  // Two lines of 19.6: the 28 characters need 392 points of the 345.
  auto layout = QLFeedStatusCellLayout::initWithStatus(
      layoutStatusOf({{"picture", "p"},
                      {"picture_width", 750},
                      {"picture_height", 500},
                      {"content", "今天的数学课上，同学们分组完成了口算接力赛，表现非常棒！"},
                      {"prizeNum", 5},
                      {"comments", fnd::Json::array({layoutComment("刘芳", "", "谢谢老师！"),
                                                     layoutComment("王老师", "刘芳", "不客气")})}}),
      false, 375);
  // 39.2 points of text are rounded up to 40, and each 19.6 comment line to 20.
  EXPECT_EQ(layout->textHeight(), 40);
  EXPECT_EQ(layout->picAndTextMargin(), 12);
  EXPECT_EQ(layout->hotViewTopMargin(), 10);
  EXPECT_EQ(layout->hotViewHeight(), 14);
  EXPECT_EQ(layout->operationViewHeight(), 27);
  EXPECT_FALSE(layout->hasSeperationLine());
  EXPECT_EQ(layout->commentHeights(), (std::vector<double>{20, 20}));
  // 22 + (7 + 20) + (7 + 20) + 12
  EXPECT_EQ(layout->commentListHeight(), 88);
  // 57 + 250 + 12 + 40 + 10 + 14 + 9 + 27 + 12 + 88 + 12
  EXPECT_EQ(layout->height(), 531);

  // Zero hides the praise row. −1 shows it, because only zero counts as no praise.
  for (long long praises : {0LL, -1LL}) {
    auto l = QLFeedStatusCellLayout::initWithStatus(layoutStatusOf({{"prizeNum", praises}}), false, 375);
    EXPECT_EQ(l->hotViewTopMargin() + l->hotViewHeight(), praises == 0 ? 0 : 24) << praises;
  }
}

TEST(QLFeedStatusCellLayoutTest, ALongCommentIsCappedAtThreeLinesInTheFeedOnly) {
  const std::string longText =
      "孩子回家很开心地讲了今天的事情，说口算接力赛特别有意思，他们小组虽然没有得第一名，"
      "但是大家配合得很好，老师还表扬了他们的团队精神，谢谢老师组织这么好的活动！";
  const fnd::Json json = {{"comments", fnd::Json::array({layoutComment("赵敏", "", longText)})}};
  auto feed = QLFeedStatusCellLayout::initWithStatus(layoutStatusOf(json), false, 375);
  auto detail = QLFeedStatusCellLayout::initWithStatus(layoutStatusOf(json), true, 375);
  // Three lines of 19.6 fit the 60 points; the detail page shows all four (78.4).
  EXPECT_EQ(feed->commentHeights(), (std::vector<double>{59}));
  EXPECT_EQ(detail->commentHeights(), (std::vector<double>{79}));
  // 22 + 7 + 59 + 12 = 100.
  EXPECT_EQ(feed->commentListHeight(), 22 + 7 + 59 + 12);
}

TEST(QLFeedStatusCellLayoutTest, ACommentRowIsMeasuredAsItsLabelDrawsIt) {
  QLCommentModel comment;
  comment.setFromUserName("王老师");
  comment.setToUserName("刘芳");
  comment.setContent("不客气");
  QLFeedText::CommentRow row = QLFeedText::commentRow(comment);
  EXPECT_EQ(row.text.string(), "王老师 回复 刘芳 不客气");
  // A name of 3 characters, a space, a 2-character joining word and a space put the target name at
  // 7.
  EXPECT_EQ(row.nameRanges, (std::vector<gfx::TextRange>{{0, 3}, {7, 2}}));
  EXPECT_EQ(row.text.attributesAt(0).font, gfx::Font::boldSystemFont(14));
  EXPECT_EQ(row.text.attributesAt(4).font, gfx::Font::systemFont(14));

  comment.setToUserName("");
  comment.setFromUserName("刘芳");
  row = QLFeedText::commentRow(comment);
  EXPECT_EQ(row.text.string(), "刘芳 不客气");
  // Without a target name, the row is just the writer's name and the text, with one marked range.
  EXPECT_EQ(row.nameRanges.size(), 1u);

  // Both writers named alike: each name is marked where it was written.
  comment.setToUserName("刘芳");
  row = QLFeedText::commentRow(comment);
  EXPECT_EQ(row.nameRanges, (std::vector<gfx::TextRange>{{0, 2}, {6, 2}}));
}

// Sixteen layouts are made at once on the global queue. The latch keeps the references captured by
// the blocks alive until all have finished.
TEST(QLFeedStatusCellLayoutTest, LayoutsMeasureFromTheGlobalQueue) {
  const std::size_t onMain = QLFeedText::mainThreadMeasureCount();
  std::vector<std::shared_ptr<QLFeedStatusCellLayout>> layouts(16);
  std::latch done(static_cast<std::ptrdiff_t>(layouts.size()));
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    fnd::globalQueue().async([&layouts, &done, i] {
      layouts[i] = QLFeedStatusCellLayout::initWithStatus(
          layoutStatusOf({{"content", "今天的数学课上，同学们分组完成了口算接力赛，表现非常棒！"},
                          {"comments", fnd::Json::array({layoutComment("刘芳", "", "谢谢老师！")})}}),
          false, 375);
      done.count_down();
    });
  }
  done.wait();
  // 57 + 40 + 9 + 27 + 12 + 61 + 12, where 61 = 22 + 7 + 20 + 12 for the single comment row and
  // there is no picture or praise band.
  for (const auto& layout : layouts) EXPECT_EQ(layout->height(), 57 + 40 + 9 + 27 + 12 + 61 + 12);
  // An unchanged count shows that no text was measured on the main thread while the layouts were
  // made.
  EXPECT_EQ(QLFeedText::mainThreadMeasureCount(), onMain);
}

}  // namespace
