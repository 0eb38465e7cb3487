/*
 * Checks AttributedLabel's measuring, vertical placement, link hit-testing and clipped drawing,
 * using a 14 pt font whose lines are 19.6 high, and reads drawn text back from the recording
 * context.
 */
#include "attributedlabel/AttributedLabel.h"

#include <gtest/gtest.h>

#include "gfx/Context.h"
#include "gfx/DrawOperation.h"

namespace {

using attributedlabel::AttributedLabel;
using attributedlabel::VerticalAlignment;

// Four CJK characters of 14 pt are 56 wide; a 60-wide label holds four per line.
constexpr const char* kAttributedLabelText = "今天作业已经完成请家长签字";  // 13 characters: 4 lines

// The 13 characters make four lines: 4, 4, 4 and 1.
TEST(AttributedLabelTest, SizeToFitKeepsTheWidthAndSpacesTheLines) {
  struct Case {
    double spacing;
    int lines;
    double height;
  } cases[] = {
      {0, 0, 79},    // 4 × 19.6 = 78.4
      {5, 0, 94},    // 78.4 + 3 × 5 = 93.4
      {5, 2, 45},    // 2 × 19.6 + 5 = 44.2
      {5, 1, 20},
  };
  for (const auto& c : cases) {
    // sizeToFit keeps x, y and the 60 width; only the height changes.
    auto label = std::make_shared<AttributedLabel>(gfx::Rect{10, 10, 60, 20});
    label->setFont(gfx::Font::systemFont(14));
    label->setLineSpacing(c.spacing);
    label->setNumberOfLines(c.lines);
    label->setText(kAttributedLabelText);
    // With one line allowed, no spacing is added and 19.6 rounds up to 20.
    label->sizeToFit();
    EXPECT_EQ(label->frame(), (gfx::Rect{10, 10, 60, c.height})) << c.spacing << " " << c.lines;
  }
}

TEST(AttributedLabelTest, VerticalAlignmentPlacesTheText) {
  struct Case {
    VerticalAlignment alignment;
    double y;
  } cases[] = {{VerticalAlignment::Top, 0}, {VerticalAlignment::Center, 40.2}, {VerticalAlignment::Bottom, 80.4}};
  for (const auto& c : cases) {
    // Two characters make one 19.6-high line in the 100-high bounds: Center gives (100 - 19.6) / 2
    // = 40.2 and Bottom gives 100 - 19.6 = 80.4.
    auto label = std::make_shared<AttributedLabel>(gfx::Rect{0, 0, 200, 100});
    label->setFont(gfx::Font::systemFont(14));
    label->setText("你好");
    label->setVerticalAlignment(c.alignment);
    gfx::Context context({200, 100}, 1);
    // One drawing operation is expected, with the text rect's y as its origin.
    label->draw(context, label->bounds());
    ASSERT_EQ(context.operations().size(), 1u);
    EXPECT_NEAR(context.operations()[0].rect.y(), c.y, 0.001);
    EXPECT_EQ(context.operations()[0].text, "你好");
  }
}

// Top alignment puts line n at y = 19.6 × n, and the 14-wide characters put index x / 14 on each
// line.
TEST(AttributedLabelTest, LinksAreFoundOnTheDrawnLinesAndOnlyWholeLinesDraw) {
  // 60 wide: "今天作业" on the first line, "已经完成" on the second.
  auto label = std::make_shared<AttributedLabel>(gfx::Rect{0, 0, 60, 60});
  label->setFont(gfx::Font::systemFont(14));
  label->setNumberOfLines(0);
  label->setVerticalAlignment(VerticalAlignment::Top);
  label->setText(kAttributedLabelText);
  gfx::TextAttributes bold;
  bold.font = gfx::Font::boldSystemFont(14);
  gfx::TextAttributes pressed;
  pressed.color = gfx::Color::red();
  label->setLinkAttributes(bold);
  label->setActiveLinkAttributes(pressed);
  label->addLinkToURL("q://today", {0, 2});
  label->addLinkToURL("q://done", {6, 2});
  EXPECT_EQ(label->attributedText().attributesAt(0).font, gfx::Font::boldSystemFont(14));
  // The first link covers indices 0 and 1, so index 2 keeps the plain font.
  EXPECT_EQ(label->attributedText().attributesAt(2).font, gfx::Font::systemFont(14));

  // Points: (20, 10) is index 1; (35, 10) is index 2, outside both links; (5, 29) is index 4 on
  // line two; (35, 29) is index 6; y = 59 lies below the third line, which ends at 58.8.
  struct Case {
    gfx::Point point;
    std::string url;  // empty: none
  } cases[] = {
      {{5, 10}, "q://today"}, {{20, 10}, "q://today"}, {{35, 10}, ""},
      {{5, 29}, ""},           {{35, 29}, "q://done"},  {{35, 59}, ""},
  };
  for (const Case& c : cases) {
    auto link = label->linkAtPoint(c.point);
    EXPECT_EQ(link ? link->url : "", c.url) << c.point.x << "," << c.point.y;
  }

  // Only the lines that fit: three of 19.6 in 60, the third cut short.
  gfx::Context context({60, 60}, 1);
  label->draw(context, label->bounds());
  ASSERT_EQ(context.operations().size(), 1u);
  // Three lines of 19.6 fit in 60; the text left over is truncated into the third.
  EXPECT_NEAR(context.operations()[0].rect.height(), 58.8, 1e-9);
  // setText clears the links along with the text.
  label->setText("");
  EXPECT_TRUE(label->links().empty());
}

}  // namespace
