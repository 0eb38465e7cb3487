/*
 * Tests the donut that KnowledgeChartView::initWithFrame builds inside a window on a manual clock.
 * It checks the layout of the pie, the white disc, the round centre button and the count label,
 * and how a lone "N" letter changes the middle. It also checks what reaches the pie block from the
 * centre button and from taps on the ring. Each test builds its own fixture, shows the pie by hand
 * where it needs a choice, and advances the clock so the turns and pop-outs end.
 */
#include "features/charts/KnowledgeChartView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "features/charts/PieChartView.h"
#include "fnd/RunLoop.h"
#include "gfx/AttributedString.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

struct KnowledgeChartFixture {
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<KnowledgeChartView> chart;
  std::vector<std::pair<std::ptrdiff_t, bool>> blocks;

  explicit KnowledgeChartFixture(std::vector<std::string> letters, const std::string& title = "已学知识点") {
    window->makeKeyAndVisible();
    // Slice 0 gets 5 and every other slice 2, so slice 0 is always the largest and the first show
    // chooses it; {"S", "A"} gives values {5, 2}.
    std::vector<double> values(letters.size(), 2);
    values[0] = 5;
    chart = KnowledgeChartView::initWithFrame({80, 40, 210, 210}, title, values, {}, letters, "12");
    // The block appends each report, so tests compare the exact sequence of (index, needDisplay)
    // pairs, such as {0, false} from the first show.
    chart->setPieBlock([this](std::ptrdiff_t index, bool needDisplay) { blocks.emplace_back(index, needDisplay); });
    window->addSubview(chart);
  }
};

TEST(KnowledgeChartViewTest, TheMiddleShowsTheCountAboveTheTitle) {
  KnowledgeChartFixture f({"S", "A"});
  EXPECT_TRUE(f.chart->hasData());
  EXPECT_EQ(f.chart->pieChartView()->frame(), (gfx::Rect{0, 0, 210, 210}));
  EXPECT_EQ(f.chart->subviews().front(), f.chart->pieChartView());
  auto disc = f.chart->subviews().at(1);
  // (210 − 144) / 2 = 33 centres the disc; it takes no touches, so the ring test's tap on it still
  // reaches the pie beneath.
  EXPECT_EQ(disc->frame(), (gfx::Rect{33, 33, 144, 144}));
  EXPECT_FALSE(disc->isUserInteractionEnabled());
  auto button = f.chart->centerButton();
  // (210 − 110) / 2 = 50 centres the button on the disc.
  EXPECT_EQ(button->frame(), (gfx::Rect{50, 50, 110, 110}));
  EXPECT_EQ(button->titleEdgeInsets(), (gfx::EdgeInsets{21, 0, 0, 0}));
  // A radius of half the 110-point side makes the button round.
  EXPECT_EQ(button->layer()->cornerRadius(), 55);
  auto count = f.chart->countLabel();
  // In the button's own coordinates: the count sits above the title, which the 21-point top inset
  // pushes down.
  EXPECT_EQ(count->frame(), (gfx::Rect{0, 34, 110, 20}));
  EXPECT_FALSE(count->isHidden());
  ASSERT_TRUE(count->attributedText().has_value());
  const auto& text = *count->attributedText();
  EXPECT_EQ(text.string(), "12个");
  EXPECT_EQ(text.attributesAt(0).font, gfx::Font::boldSystemFont(24));
  // Index 2 is the unit "个": the count is bold 24 and the unit regular 15.
  EXPECT_EQ(text.attributesAt(2).font, gfx::Font::systemFont(15));
}

TEST(KnowledgeChartViewTest, OnlyTheLetterNHidesTheCountAndCentresTheTitle) {
  KnowledgeChartFixture f({"N"}, "暂无知识点");
  EXPECT_FALSE(f.chart->hasData());
  EXPECT_EQ(f.chart->centerButton()->titleEdgeInsets(), (gfx::EdgeInsets{0, 0, 0, 0}));
  EXPECT_TRUE(f.chart->countLabel()->isHidden());
  EXPECT_EQ(f.chart->centerButton()->titleLabel()->text(), "暂无知识点");
}

// Points not learnt yet beside learnt ones: the lettered shares are drawn, so the count of
// the learnt stays above the title.
TEST(KnowledgeChartViewTest, TheLetterNBesideOthersKeepsTheCount) {
  KnowledgeChartFixture f({"S", "A", "N"});
  EXPECT_TRUE(f.chart->hasData());
  EXPECT_EQ(f.chart->centerButton()->titleEdgeInsets(), (gfx::EdgeInsets{21, 0, 0, 0}));
  EXPECT_FALSE(f.chart->countLabel()->isHidden());
  EXPECT_EQ(f.chart->countLabel()->text(), "12个");
}

TEST(KnowledgeChartViewTest, TheCentreButtonClosesThePieAndAsksForTheTotals) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    KnowledgeChartFixture f({"S", "A", "B"});
    if (shown) {
      f.chart->reloadKnowledgeChartView();
      f.clock.advance(2s);
      // The first show reports the largest slice, 0, without popping it out.
      ASSERT_EQ(f.blocks, (std::vector<std::pair<std::ptrdiff_t, bool>>{{0, false}}));
      f.blocks.clear();
    }
    // Reports −1 with no pop-out and leaves the pie closed out, whether or not a first show has
    // run.
    ui::TouchDriver::tap(*f.chart->centerButton());
    EXPECT_EQ(f.blocks, (std::vector<std::pair<std::ptrdiff_t, bool>>{{-1, false}}));
    EXPECT_TRUE(f.chart->pieChartView()->isCloseOutPie());
  }
}

TEST(KnowledgeChartViewTest, ATapOnTheRingOutsideTheButtonTurnsThePie) {
  KnowledgeChartFixture f({"S", "A", "B"});
  f.chart->reloadKnowledgeChartView();
  f.clock.advance(2s);
  f.blocks.clear();
  // Slice 1 (A) spans 200° to 280° and the first show turned the pie back by 10°; the point
  // 69 points from the centre at 240° lies on the disc, outside the button.
  ui::TouchDriver::tapAt({80 + 105 - 35, 40 + 105 - 60});
  // Two seconds cover the one-second turn and the 0.42-second correction; {1, true} means a tap
  // chose slice 1 and it pops out.
  f.clock.advance(2s);
  EXPECT_EQ(f.blocks, (std::vector<std::pair<std::ptrdiff_t, bool>>{{1, true}}));
}

TEST(KnowledgeChartViewTest, AOneSliceChartNeverPopsOut) {
  KnowledgeChartFixture f({"S"});
  f.chart->stopOpenlayer();
  // A one-slice report turns off pop-outs on the pie itself.
  EXPECT_FALSE(f.chart->pieChartView()->canLayerOpen());
}

}  // namespace
