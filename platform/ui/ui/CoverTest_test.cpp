/*
 * Tests CoverTest on a fixed window, page and label tree. Each case adds views in front of or
 * behind the label, then checks that coverAt returns the view a finger reaches only when it is in
 * front and paints at the point. Other tests check the text from describe, the result of
 * screenCentre, and the "covered by" note that ViewTreeDump adds.
 */
#include "ui/CoverTest.h"

#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "ui/ViewTreeDump.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Reports its own class name, so describe and the tree dump show a named class instead of "View",
// which describe skips as a holder.
class SheetView : public View {
 public:
  using View::View;
  std::string className() const override { return "Sheet"; }
};

// A white page filling a 320 × 480 window, and on it the label "确定" at (20, 100, 100, 20):
// its middle is (70, 110).
class CoverTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->makeKeyAndVisible();
    page->setBackgroundColor(gfx::Color::whiteColor());
    window->addSubview(page);
    label->setText("确定");
    page->addSubview(label);
  }

  // (70, 110) is the label's middle in window, and therefore screen, coordinates.
  std::shared_ptr<View> coverOfLabel() const { return CoverTest::coverAt(*label, {70, 110}); }

  std::shared_ptr<Window> window = std::make_shared<Window>(gfx::Rect{0, 0, 320, 480});
  std::shared_ptr<View> page = std::make_shared<View>(gfx::Rect{0, 0, 320, 480});
  std::shared_ptr<Label> label = std::make_shared<Label>(gfx::Rect{20, 100, 100, 20});
};

TEST_F(CoverTestTest, NothingInFrontCoversNothing) {
  EXPECT_EQ(coverOfLabel(), nullptr);
  // The label's own parts are the label.
  auto part = std::make_shared<View>(gfx::Rect{0, 0, 100, 20});
  part->setBackgroundColor(gfx::Color::black());
  label->addSubview(part);
  EXPECT_EQ(coverOfLabel(), nullptr);
}

TEST_F(CoverTestTest, AViewInFrontThatTakesTheFingerAndPaintsCovers) {
  struct Case {
    const char* name;
    bool behindThePage;
    gfx::Color background;
    bool hidden;
    double alpha;
    bool takesTouches;
    bool covered;
  } cases[] = {
      {"a white sheet in front", false, gfx::Color::whiteColor(), false, 1, true, true},
      {"a dim layer in front", false, gfx::Color::fromComponents(0, 0, 0, 0.3), false, 1, true, true},
      {"the sheet behind the page", true, gfx::Color::whiteColor(), false, 1, true, false},
      {"a clear sheet: nothing painted", false, gfx::Color::clear(), false, 1, true, false},
      {"a hidden sheet", false, gfx::Color::whiteColor(), true, 1, true, false},
      {"a sheet faded out", false, gfx::Color::whiteColor(), false, 0, true, false},
      // A finger goes through to the page, which holds the label.
      {"a sheet that takes no touches", false, gfx::Color::whiteColor(), false, 1, false, false},
  };
  // Each case builds a fresh sheet the size of the window and removes it afterwards, so the cases
  // don't stack.
  for (const auto& c : cases) {
    auto sheet = std::make_shared<SheetView>(gfx::Rect{0, 0, 320, 480});
    sheet->setBackgroundColor(c.background);
    sheet->setHidden(c.hidden);
    // An alpha of 0 with no fade running fails showsItself, so that sheet covers nothing.
    sheet->setAlpha(c.alpha);
    sheet->setUserInteractionEnabled(c.takesTouches);
    if (c.behindThePage) {
      // Placed before the page among the window's subviews, the sheet is drawn behind it, so
      // frontBranch finds nothing in front.
      window->insertSubviewBelow(sheet, page.get());
    } else {
      window->addSubview(sheet);
    }
    EXPECT_EQ(coverOfLabel(), c.covered ? sheet : nullptr) << c.name;
    sheet->removeFromSuperview();
  }
}

TEST_F(CoverTestTest, AClearControlCoversWhereWhatItHoldsPaints) {
  // A clear target over the label widens the label's tap area; a picture in it hides it.
  auto target = std::make_shared<SheetView>(gfx::Rect{10, 90, 200, 40});
  page->addSubview(target);
  EXPECT_EQ(coverOfLabel(), nullptr);

  // Inside the target the picture spans x 50–90 and y 100–120 in the window, which contains (70,
  // 110).
  auto picture = std::make_shared<ImageView>(gfx::Rect{40, 10, 40, 20});
  picture->setImage(gfx::Image::filled(4, 4, 1, gfx::Color::black()));
  target->addSubview(picture);
  // Its picture takes no touches: the finger lands on the target, whose picture paints there.
  EXPECT_EQ(coverOfLabel(), target);
  // Elsewhere on the label, the target paints nothing.
  EXPECT_EQ(CoverTest::coverAt(*label, {25, 105}), nullptr);
}

// The alert window's dim view paints with 0.3 alpha over the whole screen, so while the alert's
// window comes after the main one it covers the label.
TEST_F(CoverTestTest, AWindowAboveCoversAndOneBelowDoesNot) {
  auto alert = std::make_shared<Window>(gfx::Rect{0, 0, 320, 480});
  auto dim = std::make_shared<View>(gfx::Rect{0, 0, 320, 480});
  dim->setBackgroundColor(gfx::Color::fromComponents(0, 0, 0, 0.3));
  alert->addSubview(dim);
  alert->setWindowLevel(WindowLevelAlert);
  alert->setHidden(false);
  EXPECT_EQ(coverOfLabel(), dim);

  // The level is lowered, then the window is hidden and shown again, after which the test expects
  // the alert to sit behind the main window and cover nothing.
  alert->setWindowLevel(-1);
  alert->setHidden(true);
  alert->setHidden(false);
  EXPECT_EQ(coverOfLabel(), nullptr);
}

TEST_F(CoverTestTest, DescribesTheCoverByClassTextHolderAndPlace) {
  auto sheet = std::make_shared<SheetView>(gfx::Rect{0, 200, 320, 280});
  auto title = std::make_shared<Label>(gfx::Rect{10, 20, 300, 30});
  title->setText("更新日志");
  auto plain = std::make_shared<View>(gfx::Rect{0, 0, 320, 100});
  window->addSubview(sheet);
  sheet->addSubview(plain);
  plain->addSubview(title);
  // The plain View holder is skipped and the Sheet is named. The place is the title's (10, 20)
  // shifted by the sheet's y of 200, giving (10, 220).
  EXPECT_EQ(CoverTest::describe(*title), "Label \"更新日志\" in Sheet {{10, 220}, {300, 30}}");
  // The sheet's only holder is the Window, which is skipped, so no " in" part is added.
  EXPECT_EQ(CoverTest::describe(*sheet), "Sheet {{0, 200}, {320, 280}}");
  // The centre is 10 + 300/2 = 160 across and 220 + 30/2 = 235 down.
  EXPECT_EQ(CoverTest::screenCentre(*title), (gfx::Point{160, 235}));
}

// The white sheet over y 0–200 is drawn after the page and contains the label's middle (70, 110),
// so the label line is marked.
TEST_F(CoverTestTest, TheScreenTreeMarksWhatIsCovered) {
  auto sheet = std::make_shared<SheetView>(gfx::Rect{0, 0, 320, 200});
  sheet->setBackgroundColor(gfx::Color::whiteColor());
  window->addSubview(sheet);
  EXPECT_EQ(ViewTreeDump::dumpScreen(),
            "Window {{0, 0}, {320, 480}}\n"
            "  View {{0, 0}, {320, 480}}\n"
            "    Label {{20, 100}, {100, 20}} \"确定\" [covered by Sheet {{0, 0}, {320, 200}}]\n"
            "  Sheet {{0, 0}, {320, 200}}\n");
}

}  // namespace
}  // namespace ui
