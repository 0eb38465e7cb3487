/*
 * Tests PieChartView inside a window on a manual clock, with a delegate that records each choice
 * as (index, percent, needDisplayPie). The geometry (thetaForX, slice end angles, touchIndex) is
 * checked directly. The other tests show the pie, tap at screen angles and advance the clock in
 * steps matched to the one-second growth, the one-second turn, the 0.42-second correction and the
 * pop-out's settling. They then read the view's turn and the renderer's slice layers. Cases cover
 * the first choice, ties, tapped turns, ignored taps, disabled pop-outs, padded colours and
 * all-zero values.
 */
#include "features/charts/PieChartView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "features/charts/PieChartViewDelegate.h"
#include "features/charts/RenderView.h"
#include "features/charts/SliceLayer.h"
#include "fnd/RunLoop.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
constexpr double kPiePi = std::numbers::pi;

struct PieChoice {
  std::ptrdiff_t index;
  float percent;
  bool needDisplayPie;
  // Defaulted equality lets whole vectors of choices be compared; percent is compared exactly, so
  // expectations use the same float division, such as 3.0f / 9.0f.
  bool operator==(const PieChoice&) const = default;
};

// Lets gtest print choices when a comparison fails.
std::ostream& operator<<(std::ostream& out, const PieChoice& c) {
  return out << "(" << c.index << ", " << c.percent << ", " << c.needDisplayPie << ")";
}

class PieTestDelegate : public PieChartViewDelegate {
 public:
  std::vector<PieChoice> choices;
  void selectedFinish(PieChartView&, std::ptrdiff_t index, float percent, bool needDisplayPie) override {
    choices.push_back({index, percent, needDisplayPie});
  }
};

// The pie at (50, 100) of the screen, centred on (155, 205).
struct PieFixture {
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<PieChartView> pie;
  std::shared_ptr<PieTestDelegate> delegate = std::make_shared<PieTestDelegate>();

  explicit PieFixture(std::vector<double> values, std::vector<gfx::Color> colors = {},
                      std::vector<std::string> letters = {}) {
    window->makeKeyAndVisible();
    // One letter per value, so the renderer gets a letter for every slice.
    if (letters.empty()) letters.assign(values.size(), "S");
    // A 210-point square at (50, 100) puts the centre at (155, 205) on screen.
    pie = PieChartView::initWithFrame({50, 100, 210, 210}, std::move(values), std::move(colors), std::move(letters));
    pie->setDelegate(delegate);
    window->addSubview(pie);
  }
  // Grows the slices and makes the first choice.
  void show() {
    pie->reloadChart();
    // The first second lets the slices grow and posts the first choice; the second lets its
    // correction and pop-out settle so touches count again.
    clock.advance(1.0s);
    clock.advance(1.0s);
  }
  // A tap at the screen angle, 80 points from the centre.
  void tapAtAngle(double angle) {
    // Screen y grows downward, so angle π/2 taps straight below the centre, matching thetaForX; 80
    // points stays inside the 105-point radius.
    ui::TouchDriver::tapAt({155 + 80 * std::cos(angle), 205 + 80 * std::sin(angle)});
  }
  // The view's rotation angle read from its transform; 0 until something turns the view.
  double turn() const { return std::atan2(pie->transform().b, pie->transform().a); }
  std::shared_ptr<SliceLayer> slice(std::size_t i) const { return pie->pieChart()->sliceLayers().at(i); }
};

TEST(PieChartViewTest, AnglesOfPointsGrowClockwiseFromTheRight) {
  PieFixture f({1});
  struct Case {
    double x, y, theta;
  };
  const Case cases[] = {
      {1, 0, 0},
      {1, 1, kPiePi / 4},
      {0, 1, kPiePi / 2},
      {-1, 1, 3 * kPiePi / 4},
      {-1, 0, kPiePi},
      {-1, -1, 5 * kPiePi / 4},
      {0, -1, 3 * kPiePi / 2},
      {1, -1, 7 * kPiePi / 4},
      {0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    // Each quadrant and both axes, plus the centre, which returns 0.
    EXPECT_NEAR(f.pie->thetaForX(c.x, c.y), c.theta, 1e-12);
  }
}

TEST(PieChartViewTest, SliceEndAnglesAndTouchIndex) {
  PieFixture f({2, 1, 1});
  ASSERT_EQ(f.pie->thetaArr().size(), 3u);
  // {2, 1, 1}: the sum is 4 and fracValue is π/2, so the ends are π, 1.5π and 2π.
  EXPECT_FLOAT_EQ(f.pie->thetaArr()[0], static_cast<float>(kPiePi));
  EXPECT_FLOAT_EQ(f.pie->thetaArr()[1], static_cast<float>(1.5 * kPiePi));
  // 2π rounded to single precision lies above 2π.
  EXPECT_GT(f.pie->thetaArr()[2], 2 * kPiePi);
  EXPECT_DOUBLE_EQ(f.pie->fracValue(), 2 * kPiePi / 4);
  struct Case {
    double theta;
    std::size_t index;
  };
  // 2π − 1e-6 still lands in slice 2 because the last end, rounded to float, lies above 2π.
  const Case cases[] = {{0.1, 0}, {kPiePi + 0.1, 1}, {1.75 * kPiePi, 2}, {2 * kPiePi - 1e-6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theta);
    f.pie->setRelativeTheta(c.theta);
    EXPECT_EQ(f.pie->touchIndex(), c.index);
  }
}

TEST(PieChartViewTest, TheFirstShowTurnsTheLargestSliceDownAndMarksIt) {
  PieFixture f({1, 3, 3, 2});
  f.pie->reloadChart();
  // Nothing at 0.99 s: the choice waits for the one-second growth.
  f.clock.advance(0.99s);
  EXPECT_TRUE(f.delegate->choices.empty());
  // The turn starts as the slices have grown; the delegate hears at once.
  f.clock.advance(0.01s);
  ASSERT_EQ(f.delegate->choices.size(), 1u);
  EXPECT_EQ(f.delegate->choices[0], (PieChoice{1, 3.0f / 9.0f, false}));
  // The report and selectedIndex change as the correction starts, but the slice is marked only
  // when it ends.
  EXPECT_FALSE(f.slice(1)->isSelected());
  EXPECT_EQ(f.pie->selectedIndex(), 1);
  f.clock.advance(0.43s);
  // Slice 1 runs from 2π/9 to 8π/9: its middle, 5π/9, now points down.
  EXPECT_NEAR(f.turn() + 5 * kPiePi / 9, kPiePi / 2, 1e-5);
  EXPECT_TRUE(f.slice(1)->isSelected());
  // Marked, yet not moved out: the first show's choice has needDisplayPie false.
  EXPECT_EQ(f.slice(1)->position(), (gfx::Point{0, 0}));
  EXPECT_TRUE(f.pie->isCloseOutPie());
  EXPECT_FALSE(f.pie->isFirstShow());
  // Touches wait for the choice's own quarter second (the renderer resets the outlines).
  f.clock.advance(0.2s);
  EXPECT_TRUE(f.pie->isAutoRotation());
  f.clock.advance(0.1s);
  // isAutoRotation clears between 0.2 and 0.3 s after the correction has ended.
  EXPECT_FALSE(f.pie->isAutoRotation());
  EXPECT_EQ(f.delegate->choices.size(), 1u);
}

TEST(PieChartViewTest, TheFirstOfEqualLargestValuesIsChosen) {
  PieFixture f({2, 1, 1});
  // In {2, 1, 1} slice 0 is the largest, half of the total.
  f.show();
  EXPECT_EQ(f.delegate->choices, std::vector<PieChoice>{(PieChoice{0, 0.5f, false})});
  PieFixture equal({1, 4, 4});
  equal.show();
  // Slices 1 and 2 tie at 4; the first of them is chosen.
  EXPECT_EQ(equal.delegate->choices, std::vector<PieChoice>{(PieChoice{1, 4.0f / 9.0f, false})});
}

TEST(PieChartViewTest, ATappedSliceTurnsDownThenPopsOut) {
  PieFixture f({2, 1, 1});
  f.show();
  EXPECT_NEAR(f.turn(), 0, 1e-6);
  // Slice 1 spans π to 1.5π; the pie has not turned.
  f.tapAtAngle(1.25 * kPiePi);
  EXPECT_TRUE(f.pie->isAutoRotation());
  // The previous choice dropped back in at the tap.
  EXPECT_FALSE(f.slice(0)->isSelected());
  f.clock.advance(0.5s);
  // Halfway through the one-second turn the delegate has heard nothing new.
  EXPECT_EQ(f.delegate->choices.size(), 1u);
  f.clock.advance(0.5s);
  ASSERT_EQ(f.delegate->choices.size(), 2u);
  EXPECT_EQ(f.delegate->choices[1], (PieChoice{1, 0.25f, true}));
  f.clock.advance(0.42s);
  // π/2 − 1.25π; the correction adds nothing because the turn already aimed at the slice's middle.
  EXPECT_NEAR(f.turn(), -0.75 * kPiePi, 1e-5);
  EXPECT_TRUE(f.slice(1)->isSelected());
  // Out by 2.1 along its middle angle, 1.25π in the pie's own turn.
  EXPECT_NEAR(f.slice(1)->position().x, -1.484924, 1e-5);
  EXPECT_NEAR(f.slice(1)->position().y, -1.484924, 1e-5);
  f.clock.advance(0.3s);
  EXPECT_FALSE(f.pie->isAutoRotation());
  // A tapped choice leaves isCloseOutPie false, unlike the first show, which is why a second tap
  // on it is ignored.
  EXPECT_FALSE(f.pie->isCloseOutPie());
}

TEST(PieChartViewTest, TheChosenPoppedSliceIgnoresTapsUntilClosed) {
  PieFixture f({2, 1, 1});
  f.show();
  f.tapAtAngle(1.25 * kPiePi);
  f.clock.advance(2s);
  ASSERT_EQ(f.delegate->choices.size(), 2u);
  // Slice 1 now points down on screen.
  f.tapAtAngle(kPiePi / 2);
  f.clock.advance(2s);
  // Still two choices: the same popped-out slice does not react.
  EXPECT_EQ(f.delegate->choices.size(), 2u);
  EXPECT_TRUE(f.slice(1)->isSelected());

  // closeOutPie drops the slice back in without unmarking it, which lets taps on it count again.
  f.pie->closeOutPie();
  EXPECT_EQ(f.slice(1)->position(), (gfx::Point{0, 0}));
  EXPECT_TRUE(f.slice(1)->isSelected());
  double turned = f.turn();
  f.tapAtAngle(kPiePi / 2);
  // No turn: the correction starts at once and tells the delegate.
  ASSERT_EQ(f.delegate->choices.size(), 3u);
  EXPECT_EQ(f.delegate->choices[2], (PieChoice{1, 0.25f, true}));
  f.clock.advance(0.43s);
  // No turn happened, and the correction is zero since the middle already faces down.
  EXPECT_NEAR(f.turn(), turned, 1e-5);
  EXPECT_TRUE(f.slice(1)->isSelected());
  EXPECT_NEAR(f.slice(1)->position().x, -1.484924, 1e-5);
}

TEST(PieChartViewTest, TouchesWaitForTheTurnTheCorrectionAndThePopOut) {
  struct Case {
    const char* name;
    fnd::Seconds after;  // from the end of the first tap
  };
  // Measured from the first tap: 0.5 s is inside the one-second turn, 1.2 s inside the correction
  // that ends at 1.42 s, and 1.5 s before the pop-out has settled.
  const Case cases[] = {
      {"during the turn", 0.5s},
      {"during the correction", 1.2s},
      {"during the pop-out", 1.5s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PieFixture f({2, 1, 1});
    f.show();
    f.tapAtAngle(1.25 * kPiePi);
    f.clock.advance(c.after);
    // Had it counted, 1.75π would have chosen slice 2.
    f.tapAtAngle(1.75 * kPiePi);
    f.clock.advance(3s);
    EXPECT_EQ(f.pie->selectedIndex(), 1);
    EXPECT_EQ(f.delegate->choices.size(), 2u);
    EXPECT_NEAR(f.turn(), -0.75 * kPiePi, 1e-5);
  }
}

TEST(PieChartViewTest, TapsWhileTheSlicesGrowAreIgnored) {
  PieFixture f({2, 1, 1});
  f.pie->reloadChart();
  f.clock.advance(0.3s);
  // 0.3 s into the growth, while touches still wait.
  f.tapAtAngle(1.25 * kPiePi);
  f.clock.advance(3s);
  // Only the first show's choice of slice 0 arrives.
  EXPECT_EQ(f.delegate->choices, std::vector<PieChoice>{(PieChoice{0, 0.5f, false})});
}

TEST(PieChartViewTest, WithoutPopOutsTapsStillTurnAndReport) {
  PieFixture f({2, 1, 1});
  // Set before the show, so even the first choice marks no slice.
  f.pie->setCanLayerOpen(false);
  f.show();
  f.tapAtAngle(1.25 * kPiePi);
  f.clock.advance(2s);
  ASSERT_EQ(f.delegate->choices.size(), 2u);
  EXPECT_EQ(f.delegate->choices[1], (PieChoice{1, 0.25f, true}));
  EXPECT_NEAR(f.turn(), -0.75 * kPiePi, 1e-5);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.slice(i)->isSelected()) << i;
    EXPECT_EQ(f.slice(i)->position(), (gfx::Point{0, 0})) << i;
  }
}

TEST(PieChartViewTest, MissingColoursAreWhite) {
  const gfx::Color s = gfx::Color::rgb(238, 93, 48), a = gfx::Color::rgb(245, 108, 64),
                   b = gfx::Color::rgb(255, 124, 27);
  // Four values with three colours.
  PieFixture f({1, 1, 1, 1}, {s, a, b});
  // Padded in the constructor, before anything is drawn.
  EXPECT_EQ(f.pie->colorArr(), (std::vector<gfx::Color>{s, a, b, gfx::Color::whiteColor()}));
  f.show();
  EXPECT_EQ(f.slice(2)->fillColor(), b);
  EXPECT_EQ(f.slice(3)->fillColor(), gfx::Color::whiteColor());
}

TEST(PieChartViewTest, AllZeroValuesNeverTurnNorChoose) {
  PieFixture f({0}, {}, {"N"});
  EXPECT_TRUE(f.pie->thetaArr().empty());
  EXPECT_EQ(f.pie->fracValue(), 0);
  f.show();
  // With no slice to choose, delayAnimate freed touches at once.
  EXPECT_FALSE(f.pie->isAutoRotation());
  f.tapAtAngle(kPiePi / 2);
  // Both taps are dropped in tapStopped, since there are no end angles.
  f.tapAtAngle(0.3);
  f.clock.advance(3s);
  EXPECT_TRUE(f.delegate->choices.empty());
  EXPECT_TRUE(f.pie->transform().isIdentity());
  // The renderer still has its one slice, with zero width.
  EXPECT_EQ(f.pie->pieChart()->sliceLayers().size(), 1u);
  EXPECT_EQ(f.slice(0)->endAngle(), 0);
  // The centre's closing still works.
  f.pie->closeOutPie();
  EXPECT_TRUE(f.pie->isCloseOutPie());
}

}  // namespace
