/*
 * Tests QLPageControl by what it draws and how it behaves: row and column sizes, dot centres and
 * colours, hiding a single dot, per-dot looks from a delegate, image dots down a column, keeping
 * the current page in range, and tap stepping. pageControlDotsOf renders the control into a
 * recording gfx::Context and reads back each fill's translation, path bounds and colour. The tests
 * therefore check drawn output rather than private state. The tap fixture shows the control in a
 * key window so that ui::TouchDriver taps reach it, and a ValueChanged target records the page
 * after each tap.
 */
#include "kit/QLPageControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

// One recorded fill. x and y come from the fill's translation, and shape is the path's bounds in
// the dot's own coordinates, so a dot that grows keeps x and y and only shape widens.
struct PageControlDot {
  double x, y;      // the dot's centre in the control
  gfx::Rect shape;  // about the centre
  std::string colour;
};

// Draws the whole bounds once. Non-fill operations such as image dots are dropped, and the tests
// index the result as if dots come in page order.
std::vector<PageControlDot> pageControlDotsOf(QLPageControl& control) {
  gfx::Context context(control.bounds().size);
  control.draw(context, control.bounds());
  std::vector<PageControlDot> dots;
  for (const auto& op : context.operations()) {
    if (op.kind != gfx::DrawOperation::Kind::Fill) continue;
    dots.push_back({op.transform.tx, op.transform.ty, op.path.bounds(), gfx::toString(op.color)});
  }
  return dots;
}

// Row length is pages × dotSize + (pages − 1) × dotSpacing: 5 × 6 + 4 × 10 = 70, with height 6.
// The fitting size is the row plus room for a larger current dot or a shadow.
TEST(QLPageControlTest, RowGeometryAndFittingSize) {
  struct Case {
    const char* name;
    long pages;
    double selectedDotSize;
    std::optional<gfx::Color> shadow;
    gfx::Size row;
    gfx::Size fitting;
  } cases[] = {
      {"five default dots", 5, 0, std::nullopt, {70, 6}, {70, 6}},
      // 2 wider for the larger dot; 36 leaves a finger room.
      {"selected dot 8", 5, 8, std::nullopt, {70, 6}, {72, 36}},
      {"clear shadow adds nothing", 5, 0, gfx::Color::clear(), {70, 6}, {70, 6}},
      // Offset (0, 1), blur 0: 0 wider, 2 higher.
      {"black shadow", 5, 0, gfx::Color::black(), {70, 6}, {70, 8}},
      {"one dot", 1, 0, std::nullopt, {6, 6}, {6, 6}},
  };
  // A fresh control for each case, so no setting leaks from one case into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QLPageControl control;
    control.setNumberOfPages(c.pages);
    control.setSelectedDotSize(c.selectedDotSize);
    control.setDotShadowColor(c.shadow);
    // The row size ignores the selected size and the shadow, so every case but the single dot
    // expects 70 × 6.
    EXPECT_EQ(control.sizeForNumberOfPages(c.pages), c.row);
    // 300 × 300 is large enough that the offered size never limits the answer.
    EXPECT_EQ(control.sizeThatFits({300, 300}), c.fitting);
  }
  QLPageControl column;
  column.setVertical(true);
  column.setNumberOfPages(3);
  column.setSelectedDotSize(10);
  // Column: 3 × 6 + 2 × 10 = 38 high, and 6 across.
  EXPECT_EQ(column.sizeForNumberOfPages(3), (gfx::Size{6, 38}));
  // 42 = 38 + (10 − 6): the larger current dot sticks out 2 at each end of the column, because the
  // pitch stays 16.
  EXPECT_EQ(column.sizeThatFits({}), (gfx::Size{36, 42}));
}

// Bounds 100 × 20, so the dots sit on y = 10. The pitch is 6 + 10 = 16 even with a current dot of
// 8.
TEST(QLPageControlTest, DrawsDotsAboutFixedCentresInDefaultColours) {
  QLPageControl control({0, 0, 100, 20});
  control.setNumberOfPages(5);
  control.setCurrentPage(2);
  control.setSelectedDotSize(8);
  auto dots = pageControlDotsOf(control);
  // The 70-pt row starts 15 in; centres 3, 19, 35, 51, 67 from its left edge.
  ASSERT_EQ(dots.size(), 5u);
  double xs[] = {18, 34, 50, 66, 82};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(dots[i].x, xs[i]) << i;
    EXPECT_DOUBLE_EQ(dots[i].y, 10) << i;
  }
  // Unselected dots default to the current dot's colour (black here) at alpha 0.25.
  const char* faint = "rgba(0.000, 0.000, 0.000, 0.250)";
  EXPECT_EQ(dots[0].colour, faint);
  // Other dots keep size 6 about their centre, while the current dot at index 2 grows to 8 about
  // the same centre.
  EXPECT_EQ(dots[0].shape, (gfx::Rect{-3, -3, 6, 6}));
  EXPECT_EQ(dots[2].colour, "rgba(0.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(dots[2].shape, (gfx::Rect{-4, -4, 8, 8}));
  EXPECT_EQ(dots[4].colour, faint);

  // The others take the current colour, faint, until they have their own.
  control.setSelectedDotColor(gfx::Color::red());
  // Red with alpha 0.25: the faint colour follows the current dot's colour.
  EXPECT_EQ(pageControlDotsOf(control)[0].colour, "rgba(1.000, 0.000, 0.000, 0.250)");
  control.setDotColor(gfx::Color::blue());
  // An explicit dot colour is used as given, at full alpha.
  EXPECT_EQ(pageControlDotsOf(control)[0].colour, "rgba(0.000, 0.000, 1.000, 1.000)");
}

// Bounds 40 × 10, so the one dot is centred at (20, 5).
TEST(QLPageControlTest, SinglePageIsHiddenOnlyWhenAsked) {
  QLPageControl control({0, 0, 40, 10});
  control.setNumberOfPages(1);
  auto dots = pageControlDotsOf(control);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_DOUBLE_EQ(dots[0].x, 20);
  EXPECT_DOUBLE_EQ(dots[0].y, 5);
  control.setHidesForSinglePage(true);
  // With hidesForSinglePage set, the same control draws nothing at all.
  EXPECT_TRUE(pageControlDotsOf(control).empty());
}

// Page 0 is current. The delegate gives dot 1 a triangle and dot 2 green; every other answer is
// empty and falls back to the control's properties.
TEST(QLPageControlTest, ShapesImagesAndShadowsPerDot) {
  struct PageControlTestDelegate : QLPageControlDelegate {
    QLPageControlDotShape shapeForDotAtIndex(QLPageControl&, long i) override {
      return i == 1 ? QLPageControlDotShape::ofKind(QLPageControlDotShape::Triangle) : QLPageControlDotShape{};
    }
    std::optional<gfx::Color> colorForDotAtIndex(QLPageControl&, long i) override {
      return i == 2 ? std::optional(gfx::Color::green()) : std::nullopt;
    }
  };
  // Kept alive by the test, because the control holds its delegate only weakly.
  auto delegate = std::make_shared<PageControlTestDelegate>();
  QLPageControl control({0, 0, 60, 10});
  control.setNumberOfPages(3);
  control.setDotShape(QLPageControlDotShape::ofKind(QLPageControlDotShape::Square));
  control.setDotShadowColor(gfx::Color::clear());
  control.setSelectedDotShadowColor(gfx::Color::red());
  control.setSelectedDotShadowBlur(2);
  // Plain dots get a clear shadow (no shadow is drawn) and square shapes. The current dot gets a
  // red shadow with blur 2 and the default offset {0, 1}.
  control.setDelegate(delegate);

  gfx::Context context({60, 10});
  control.draw(context, control.bounds());
  std::vector<std::string> fills;
  // Every operation is recorded, not only fills, so any extra image or operation fails the count
  // of 3.
  for (const auto& op : context.operations()) fills.push_back(gfx::toString(op));
  // Width 60 and a row of 3 × 6 + 2 × 10 = 38 start 11 in, giving centres 14, 30 and 46 on y = 5.
  ASSERT_EQ(fills.size(), 3u);
  // The current dot falls back to the plain shape, with its red shadow.
  EXPECT_EQ(fills[0], "fill M-3,-3 L3,-3 L3,3 L-3,3 Z rgba(0.000, 0.000, 0.000, 1.000) transform [1 0 0 1 14 5] shadow {0, 1} blur 2 rgba(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(fills[1], "fill M0,-3 L3,3 L-3,3 Z rgba(0.000, 0.000, 0.000, 0.250) transform [1 0 0 1 30 5]");
  EXPECT_EQ(fills[2], "fill M-3,-3 L3,-3 L3,3 L-3,3 Z rgba(0.000, 1.000, 0.000, 1.000) transform [1 0 0 1 46 5]");
}

// Page 0's dot uses the 10 × 8 selected image at its own size, centred, so its rect is (−5, −4,
// 10, 8). Page 1 stays a filled dot.
TEST(QLPageControlTest, ImagesAtTheirOwnSizeDownAColumn) {
  QLPageControl control({0, 0, 20, 100});
  control.setVertical(true);
  control.setNumberOfPages(2);
  control.setSelectedDotImage(gfx::Image::filled(10, 8, 1, gfx::Color::red()));
  gfx::Context context({20, 100});
  control.draw(context, control.bounds());
  // One image operation and one fill: the selected image replaces only the current dot.
  ASSERT_EQ(context.operations().size(), 2u);
  // The 22-pt column starts 39 down; centres 3 and 19 below that, 10 across.
  const auto& image = context.operations()[0];
  EXPECT_EQ(image.kind, gfx::DrawOperation::Kind::Image);
  EXPECT_EQ(image.rect, (gfx::Rect{-5, -4, 10, 8}));
  EXPECT_EQ(image.transform, gfx::AffineTransform::translation(10, 42));
  EXPECT_EQ(context.operations()[1].transform, gfx::AffineTransform::translation(10, 58));
}

// Each case sets a page count and page, turns wrapping on or off, then changes the count and
// optionally sets a page. This shows that changing the count alone also brings the current page
// back into range.
TEST(QLPageControlTest, PagesStayInRange) {
  struct Case {
    const char* name;
    bool wrap;
    long pagesBefore, currentBefore;
    long pages;  // set after
    std::optional<long> page;  // then set
    long expected;
  } cases[] = {
      {"three pages from page 5", false, 6, 5, 3, std::nullopt, 2},
      {"three pages keep page 1", false, 6, 1, 3, std::nullopt, 1},
      {"no pages", false, 6, 5, 0, std::nullopt, -1},
      {"below zero", false, 5, 0, 5, -3, 0},
      {"past the end", false, 5, 0, 5, 9, 4},
      // A true modulo: -7 mod 5 is 3, not -2.
      {"wrap -7 of 5", true, 5, 0, 5, -7, 3},
      {"wrap 12 of 5", true, 5, 0, 5, 12, 2},
      {"wrap with no pages", true, 5, 0, 0, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QLPageControl control;
    control.setNumberOfPages(c.pagesBefore);
    control.setCurrentPage(c.currentBefore);
    control.setWrapEnabled(c.wrap);
    // Wrapping is set before this recount, so it governs the recount too.
    control.setNumberOfPages(c.pages);
    // With no page given, the result comes from the recount alone, as in the first three cases.
    if (c.page) control.setCurrentPage(*c.page);
    EXPECT_EQ(control.currentPage(), c.expected);
  }
}

// The screen is set and the window made key and visible so that taps are delivered to the control.
// The target logs currentPage once per ValueChanged.
class QLPageControlTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
    window->makeKeyAndVisible();
    window->addSubview(control);
    control->setNumberOfPages(3);
    control->addTarget([this](ui::Control&, const ui::Event*) { pages.push_back(control->currentPage()); },
                       ui::ControlEventValueChanged);
  }
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  // x 10 to 110: the middle is at 60 on screen.
  std::shared_ptr<QLPageControl> control = std::make_shared<QLPageControl>(gfx::Rect{10, 100, 100, 36});
  std::vector<long> pages;
};

// The middle is x 60. x 60 counts as the left half, and 61 as the right half.
TEST_F(QLPageControlTapTest, HalvesStepBackAndOn) {
  struct Case {
    const char* name;
    bool wrap;
    long start;
    double x;
    long expected;
  } cases[] = {
      {"right half on the last page", false, 2, 90, 2},
      {"right half on the last page, wrapping", true, 2, 90, 0},
      {"exactly the middle steps back", false, 1, 60, 0},
      {"left half on the first page, wrapping", true, 0, 20, 2},
      {"right half mid-way", false, 0, 61, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so that each case sees only its own tap's event.
    pages.clear();
    control->setWrapEnabled(c.wrap);
    control->setCurrentPage(c.start);
    // One tap per case; the expected vector of one page also proves that exactly one ValueChanged
    // is sent.
    ui::TouchDriver::tapAt({c.x, 118});
    EXPECT_EQ(control->currentPage(), c.expected);
    // Sent even when an end held the page.
    EXPECT_EQ(pages, std::vector<long>{c.expected});
  }
}

}  // namespace
