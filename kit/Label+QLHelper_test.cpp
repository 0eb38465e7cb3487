/*
 * Tests labelWithFrame: a frame lower than one line of the font is raised to that line, font,
 * colour and clear background are applied, and the template argument sets the returned class.
 */
#include "kit/Label+QLHelper.h"

#include <gtest/gtest.h>

namespace {

class LabelHelperSubclass : public ui::Label {
 public:
  using ui::Label::Label;
};

TEST(LabelQLHelperTest, NeverLowerThanOneLineOfItsFont) {
  // 14 pt: ascender minus descender is 16.7.
  struct Case {
    gfx::Rect frame;
    double height;
  } cases[] = {{{10, 20, 100, 10}, 17}, {{10, 20, 100, 30}, 30}, {{10, 20, 100, 17}, 17}};
  // 16.7 rounds up to 17, so the 10-high frame grows to 17, while the 30- and 17-high frames are
  // kept as they are.
  for (const auto& c : cases) {
    auto label = labelWithFrame(c.frame, gfx::Font::systemFont(14), gfx::Color::red());
    EXPECT_EQ(label->frame(), (gfx::Rect{10, 20, 100, c.height}));
    EXPECT_EQ(label->font(), gfx::Font::systemFont(14));
    EXPECT_EQ(label->textColor(), gfx::Color::red());
    EXPECT_EQ(label->backgroundColor(), gfx::Color::clear());
  }
}

TEST(LabelQLHelperTest, NoColourKeepsTheDefaultAndTheClassIsTheCallers) {
  std::shared_ptr<LabelHelperSubclass> label =
      labelWithFrame<LabelHelperSubclass>({0, 0, 50, 20}, gfx::Font::boldSystemFont(12), std::nullopt);
  // A default-constructed label supplies the default colour to compare against.
  EXPECT_EQ(label->textColor(), ui::Label().textColor());
}

}  // namespace
