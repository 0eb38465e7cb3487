/*
 * Checks that ViewTreeDump::dump writes one line per view, indented two spaces per depth level,
 * with class name, frame, quoted texts, and hidden and alpha flags.
 */
#include "ui/ViewTreeDump.h"

#include <gtest/gtest.h>

#include "ui/ImageView.h"
#include "ui/View.h"

namespace ui {
namespace {

// Supplies its own class name and texts; one text is non-ASCII, to show texts are written exactly
// as given.
class CaptionView : public View {
 public:
  using View::View;
  std::string className() const override { return "Caption"; }
  std::vector<std::string> dumpTexts() const override { return {"你好", "b"}; }
};

TEST(ViewTreeDumpTest, ListsClassFrameTextsAndFlagsByDepth) {
  auto root = std::make_shared<View>(gfx::Rect{0, 0, 320, 480});
  auto caption = std::make_shared<CaptionView>(gfx::Rect{10, 20, 100, 21});
  auto image = std::make_shared<ImageView>(gfx::Rect{1, 2, 3, 4});
  image->setHidden(true);
  caption->setAlpha(0.5);
  root->addSubview(caption);
  caption->addSubview(image);
  // The hidden view is still listed with a [hidden] flag, and alpha shows only for the caption,
  // whose alpha is below 1.
  EXPECT_EQ(ViewTreeDump::dump(*root),
            "View {{0, 0}, {320, 480}}\n"
            "  Caption {{10, 20}, {100, 21}} \"你好\" \"b\" alpha=0.5\n"
            "    ImageView {{1, 2}, {3, 4}} [hidden]\n");
}

}  // namespace
}  // namespace ui
