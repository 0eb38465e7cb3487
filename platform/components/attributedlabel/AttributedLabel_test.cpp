#include "attributedlabel/AttributedLabel.h"

#include <gtest/gtest.h>

#include "gfx/Context.h"
#include "gfx/DrawOperation.h"

namespace {

using attributedlabel::AttributedLabel;
using attributedlabel::VerticalAlignment;

// Four CJK characters of 14 pt are 56 wide; a 60-wide label holds four per line.
constexpr const char* kAttributedLabelText = "今天作业已经完成请家长签字";  // 13 characters: 4 lines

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
    auto label = std::make_shared<AttributedLabel>(gfx::Rect{10, 10, 60, 20});
    label->setFont(gfx::Font::systemFont(14));
    label->setLineSpacing(c.spacing);
    label->setNumberOfLines(c.lines);
    label->setText(kAttributedLabelText);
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
    auto label = std::make_shared<AttributedLabel>(gfx::Rect{0, 0, 200, 100});
    label->setFont(gfx::Font::systemFont(14));
    label->setText("你好");
    label->setVerticalAlignment(c.alignment);
    gfx::Context context({200, 100}, 1);
    label->draw(context, label->bounds());
    ASSERT_EQ(context.operations().size(), 1u);
    EXPECT_NEAR(context.operations()[0].rect.y(), c.y, 0.001);
    EXPECT_EQ(context.operations()[0].text, "你好");
  }
}

}  // namespace
