/*
 * Drives a pie renderer under a manual clock. A fixture wires a counting data source and a logging
 * delegate to a 210 by 210 view and reloads it. Each test then advances time and reads two things
 * for each slice: its model angles, and the angles its presentation layer shows mid-animation. The
 * tests cover geometry from the frame, growth to shares, the redraw timer's lifetime, ignored
 * nested reloads, empty and all-zero data, count changes, colours, selection notices, pop-out,
 * touch hit-testing and label rotation.
 */
#include "features/charts/RenderView.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "features/charts/RenderViewDataSource.h"
#include "features/charts/RenderViewDelegate.h"
#include "features/charts/SliceLayer.h"
#include "fnd/RunLoop.h"
#include "fnd/Timer.h"
#include "ui/TextLayer.h"

namespace {

using namespace std::chrono_literals;
constexpr double kRenderPi = std::numbers::pi;

// Answers from its public vectors, so tests can change the data between reloads; colours and
// letters past the end of their vectors come back empty.
class RenderTestSource : public RenderViewDataSource {
 public:
  std::vector<double> values;
  std::vector<gfx::Color> colors;
  std::vector<std::string> letters;
  // Counts how often the slice count is asked for; the nested-reload test uses it to tell which
  // reloads actually ran.
  int countQuestions = 0;

  std::size_t numberOfSlicesInPieChart(RenderView&) override {
    ++countQuestions;
    return values.size();
  }
  double pieChartValueForSliceAtIndex(RenderView&, std::size_t i) override { return values[i]; }
  std::optional<gfx::Color> pieChartColorForSliceAtIndex(RenderView&, std::size_t i) override {
    if (i < colors.size()) return colors[i];
    return std::nullopt;
  }
  std::optional<std::string> pieChartLetterForSliceAtIndex(RenderView&, std::size_t i) override {
    if (i < letters.size()) return letters[i];
    return std::nullopt;
  }
};

// Records each notice as text such as "willSelect 0", so tests compare the whole ordered sequence
// at once.
class RenderTestDelegate : public RenderViewDelegate {
 public:
  std::vector<std::string> log;
  void pieChartWillSelectSliceAtIndex(RenderView&, std::size_t i) override { note("willSelect", i); }
  void pieChartDidSelectSliceAtIndex(RenderView&, std::size_t i) override { note("didSelect", i); }
  void pieChartWillDeselectSliceAtIndex(RenderView&, std::size_t i) override { note("willDeselect", i); }
  void pieChartDidDeselectSliceAtIndex(RenderView&, std::size_t i) override { note("didDeselect", i); }
  void animateFinish(RenderView&) override { log.push_back("animateFinish"); }

 private:
  void note(const char* what, std::size_t i) { log.push_back(std::string(what) + " " + std::to_string(i)); }
};

struct RenderFixture {
  // Animations and timers move only on clock.advance, so each test decides exactly when time
  // passes.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<RenderView> pie = RenderView::initWithFrame(gfx::Rect{0, 0, 210, 210});
  std::shared_ptr<RenderTestSource> source = std::make_shared<RenderTestSource>();
  std::shared_ptr<RenderTestDelegate> delegate = std::make_shared<RenderTestDelegate>();

  explicit RenderFixture(std::vector<double> values) {
    source->values = std::move(values);
    source->letters = {"S", "A", "N"};
    pie->setDataSource(source);
    pie->setDelegate(delegate);
    // At this speed a reload's growth ends between 0.99 s and 1.01 s (see the timer test), so
    // settle's 1.1 s always ends it.
    pie->setAnimationSpeed(1.0);
  }
  void settle() {
    pie->reloadData();
    clock.advance(1.1s);
  }
  // at() throws on a bad index, so a missing slice fails the test instead of reading past the end.
  std::shared_ptr<SliceLayer> slice(std::size_t i) const { return pie->sliceLayers().at(i); }
};

// Reads the angle the presentation layer shows, which differs from the model value while an
// animation runs; std::get throws if the key holds no double.
double renderShownAngle(const SliceLayer& layer, const char* key) {
  return std::get<double>(*layer.presentationLayer()->valueForKeyPath(key));
}

TEST(RenderViewTest, GeometryFollowsTheFrame) {
  auto pie = RenderView::initWithFrame(gfx::Rect{0, 0, 210, 210});
  // The expected radius is half the smaller side: 105 here, 40 for 120 by 80 below.
  EXPECT_EQ(pie->pieRadius(), 105);
  EXPECT_EQ(pie->pieCenter(), (gfx::Point{105, 105}));
  // 10.5 is a tenth of the radius 105.
  EXPECT_DOUBLE_EQ(pie->selectedSliceOffsetRadius(), 10.5);
  EXPECT_DOUBLE_EQ(pie->labelRadius(), 87.15);
  EXPECT_EQ(pie->pieView()->frame(), (gfx::Rect{0, 0, 210, 210}));
  // -1 means no slice is selected.
  EXPECT_EQ(pie->selectedSliceIndex(), -1);
  EXPECT_TRUE(pie->sliceLayers().empty());
  // A small pie keeps a pop-out of at least 10.
  auto small = RenderView::initWithFrame(gfx::Rect{0, 0, 120, 80});
  EXPECT_EQ(small->pieRadius(), 40);
  EXPECT_EQ(small->selectedSliceOffsetRadius(), 10);
  EXPECT_EQ(small->labelRadius(), 23);
}

TEST(RenderViewTest, AReloadGrowsTheSlicesToTheirShares) {
  RenderFixture f({2, 1, 1});
  f.pie->reloadData();
  // The layers exist as soon as reloadData returns, before any time passes, and touches stay off
  // until the growth ends.
  ASSERT_EQ(f.pie->sliceLayers().size(), 3u);
  EXPECT_FALSE(f.pie->pieView()->isUserInteractionEnabled());
  f.clock.advance(0.5s);
  // Halfway through the time on the default curve: 0.8024 of the way from angle 0.
  const double shownEnds[] = {2.520825, 3.781237, 5.041650};
  const double shownStarts[] = {0, 2.520825, 3.781237};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(renderShownAngle(*f.slice(i), "startAngle"), shownStarts[i], 1e-5);
    EXPECT_NEAR(renderShownAngle(*f.slice(i), "endAngle"), shownEnds[i], 1e-5);
  }
  // No notice fires mid-animation.
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{});
  // Every step of an angle animation redraws the slice.
  EXPECT_TRUE(f.slice(2)->needsDisplay());
  // 0.5 + 0.6 = 1.1 s, past the end of the growth.
  f.clock.advance(0.6s);
  const double starts[] = {0, kRenderPi, 1.5 * kRenderPi};
  const double ends[] = {kRenderPi, 1.5 * kRenderPi, 2 * kRenderPi};
  // Each share is the value over the sum 4 (2/4, 1/4, 1/4); each angle is a running sum of
  // share·2π.
  const double shares[] = {0.5, 0.25, 0.25};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(f.slice(i)->startAngle(), starts[i]);
    EXPECT_DOUBLE_EQ(f.slice(i)->endAngle(), ends[i]);
    EXPECT_DOUBLE_EQ(f.slice(i)->percentage(), shares[i]);
    EXPECT_EQ(f.slice(i)->value(), (std::vector<double>{2, 1, 1})[i]);
    // Settled slices sit at z 100; touches and leaving slices change it, as later tests show.
    EXPECT_EQ(f.slice(i)->zPosition(), 100);
  }
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"animateFinish"});
  EXPECT_TRUE(f.pie->pieView()->isUserInteractionEnabled());
  EXPECT_FALSE(f.pie->isReloading());
}

TEST(RenderViewTest, LabelsAreWhiteBoldLettersAndNHasNone) {
  RenderFixture f({2, 1, 1});
  f.settle();
  const char* texts[] = {"S", "A", ""};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto label = f.slice(i)->label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), texts[i]);
    // Every label uses bold system 16 in white, whatever slice it is on.
    EXPECT_EQ(label->font(), gfx::Font::boldSystemFont(16));
    EXPECT_EQ(label->fontSize(), 16);
    EXPECT_EQ(label->foregroundColor(), gfx::Color::whiteColor());
  }
  // "S" measured in system 18: 1.193 em tall.
  EXPECT_NEAR(f.slice(0)->label()->bounds().height(), 21.474, 1e-3);
  // The redraw ticks put each label on the middle of its slice, 87.15 from the centre:
  // slice 0 ends its growth a hair before π, so its label sits just below the centre.
  gfx::Point label0 = f.slice(0)->label()->position();
  // x = 105 + 87.15·cos(π/2) = 105 and y = 105 + 87.15·sin(π/2) = 192.15, since angles grow
  // clockwise with y pointing down.
  EXPECT_NEAR(label0.x, 105, 0.1);
  EXPECT_NEAR(label0.y, 192.15, 0.01);
  // The label is placed directly, without an animation of its own.
  EXPECT_FALSE(f.slice(0)->label()->hasRunningAnimations());
}

TEST(RenderViewTest, TheRedrawTimerRunsExactlyWhileAngleAnimationsRun) {
  RenderFixture f({2, 1, 1});
  f.pie->reloadData();
  // No timer right after reloadData; advancing by 0 s runs the pending work that creates it.
  EXPECT_EQ(f.pie->animationTimer(), nullptr);
  f.clock.advance(0s);
  ASSERT_NE(f.pie->animationTimer(), nullptr);
  // It ticks 60 times a second.
  EXPECT_NEAR(f.pie->animationTimer()->timeInterval().count(), 1.0 / 60, 1e-8);
  f.clock.advance(0.99s);
  EXPECT_NE(f.pie->animationTimer(), nullptr);
  // The wedges follow the angles shown.
  EXPECT_FALSE(f.slice(0)->path().isEmpty());
  f.clock.advance(0.02s);
  // At 1.01 s the angle animations have ended and the timer has been released.
  EXPECT_EQ(f.pie->animationTimer(), nullptr);
}

TEST(RenderViewTest, AReloadDuringAReloadDoesNothing) {
  struct Case {
    const char* name;
    fnd::Seconds wait;
    // How many times the count is asked across both reloads.
    int questions;
  };
  const Case cases[] = {
      {"same turn", 0s, 1},
      {"mid-animation", 0.5s, 1},
      {"after the end", 1.1s, 2},
  };
  // Each case reloads, waits, changes the data and reloads again; only a second reload that comes
  // after the first has finished asks the source again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFixture f({2, 1, 1});
    f.pie->reloadData();
    f.clock.advance(c.wait);
    f.source->values = {1, 1};
    f.pie->reloadData();
    // 2.5 s is long enough for any second reload to finish as well.
    f.clock.advance(2.5s);
    EXPECT_EQ(f.source->countQuestions, c.questions);
  }
}

TEST(RenderViewTest, AllZeroValuesGiveEmptySlicesAndStillFinish) {
  // Sum 0: the shares come out 0 instead of dividing by zero, and every angle is 0.
  RenderFixture f({0, 0});
  f.settle();
  ASSERT_EQ(f.pie->sliceLayers().size(), 2u);
  for (const auto& slice : f.pie->sliceLayers()) {
    EXPECT_EQ(slice->startAngle(), 0);
    EXPECT_EQ(slice->endAngle(), 0);
    EXPECT_EQ(slice->percentage(), 0);
  }
  // A reload with nothing to grow still reports its end.
  EXPECT_EQ(f.delegate->log, std::vector<std::string>{"animateFinish"});
}

TEST(RenderViewTest, ALaterReloadWithoutValuesCollapsesAndRemovesEverySlice) {
  // Both an empty source and all-zero values count as nothing to show.
  for (auto values : {std::vector<double>{}, std::vector<double>{0, 0, 0}}) {
    SCOPED_TRACE(values.size());
    RenderFixture f({2, 1, 1});
    f.settle();
    f.source->values = values;
    f.pie->reloadData();
    f.clock.advance(0.5s);
    // Mid-collapse the old layers remain: their models are already at 0 while the presentation
    // still shows an angle above 0.
    ASSERT_EQ(f.pie->sliceLayers().size(), 3u);
    EXPECT_EQ(f.slice(1)->startAngle(), 0);
    EXPECT_EQ(f.slice(1)->endAngle(), 0);
    EXPECT_GT(renderShownAngle(*f.slice(1), "endAngle"), 0);
    f.clock.advance(0.6s);
    // Once the collapse ends, every layer is removed.
    EXPECT_TRUE(f.pie->sliceLayers().empty());
    // One notice for the first reload, one for the collapse.
    EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"animateFinish", "animateFinish"}));
  }
}

TEST(RenderViewTest, AChangedCountKeepsSlicesInOrderAndDropsTheRest) {
  RenderFixture f({2, 1, 1});
  f.settle();
  auto first = f.slice(0);
  // Shares become 0.5 and 0.5, so slice 1 spans π to 2π.
  f.source->values = {2, 2};
  f.pie->reloadData();
  f.clock.advance(0.5s);
  // Slice 0 keeps its layer (same value); slice 1 gets a new one, since its value changed
  // with the count. The old second and third leave at the end, behind the others till then.
  ASSERT_EQ(f.pie->sliceLayers().size(), 4u);
  EXPECT_EQ(f.slice(0), first);
  EXPECT_EQ(f.slice(2)->zPosition(), 0);
  EXPECT_EQ(f.slice(3)->zPosition(), 0);
  f.clock.advance(0.6s);
  ASSERT_EQ(f.pie->sliceLayers().size(), 2u);
  EXPECT_EQ(f.slice(0), first);
  // The new slice gets the settled z of 100 once the old ones have left.
  EXPECT_EQ(f.slice(1)->zPosition(), 100);
  EXPECT_DOUBLE_EQ(f.slice(1)->startAngle(), kRenderPi);
  EXPECT_DOUBLE_EQ(f.slice(1)->endAngle(), 2 * kRenderPi);
}

TEST(RenderViewTest, ColoursComeFromTheSourceOrTheDefaultHues) {
  RenderFixture f(std::vector<double>(10, 1));
  // The source gives a colour only for index 0; the other nine fall back to computed hues.
  f.source->colors = {gfx::Color::rgb(238, 93, 48)};
  f.settle();
  EXPECT_EQ(f.slice(0)->fillColor(), gfx::Color::rgb(238, 93, 48));
  RenderFixture plain(std::vector<double>(10, 1));
  plain.settle();
  auto near = [](gfx::Color c, double r, double g, double b) {
    EXPECT_NEAR(c.r, r, 1e-6);
    EXPECT_NEAR(c.g, g, 1e-6);
    EXPECT_NEAR(c.b, b, 1e-6);
    EXPECT_EQ(c.a, 1);
  };
  // Without any source colours even slice 0 uses a computed hue, always opaque.
  near(plain.slice(0)->fillColor(), 0.91, 0.66976, 0.637);
  near(plain.slice(9)->fillColor(), 0.91, 0.69888, 0.546);
}

TEST(RenderViewTest, SelectionChangesNotifyAroundEachStep) {
  struct Case {
    const char* name;
    std::ptrdiff_t previous;  // selected first, popped out
    std::ptrdiff_t next;
    // False selects the slice without popping it out.
    bool needDisplay;
    double offsetRadius;
    std::vector<std::string> notices;
    std::vector<bool> selected;
    gfx::Point slice0At;
  };
  // slice0At is slice 0's offset from rest: when popped, it moves along its middle angle π/2,
  // straight down by 2.1.
  const Case cases[] = {
      {"select, popped", -1, 0, true, 10.5, {"willSelect 0", "didSelect 0"}, {true, false, false}, {0, 2.1}},
      {"select, marked only", -1, 0, false, 10.5, {"willSelect 0", "didSelect 0"}, {true, false, false}, {0, 0}},
      {"same again toggles off", 0, 0, true, 10.5, {"willDeselect 0", "didDeselect 0"}, {false, false, false}, {0, 0}},
      {"move", 0, 1, true, 10.5,
       {"willDeselect 0", "didDeselect 0", "willSelect 1", "didSelect 1"}, {false, true, false}, {0, 0}},
      {"none to none", -1, -1, true, 10.5, {}, {false, false, false}, {0, 0}},
      {"no pop-out scale", -1, 0, true, 0, {"willSelect 0", "didSelect 0"}, {false, false, false}, {0, 0}},
      {"no pop-out scale, same", 0, 0, true, 0, {}, {false, false, false}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFixture f({2, 1, 1});
    f.settle();
    // Set before the prior selection, so the case's pop-out radius applies to that step too.
    f.pie->setSelectedSliceOffsetRadius(c.offsetRadius);
    // Puts the previous selection in place; the log is cleared right after, so only the step under
    // test is compared.
    if (c.previous != -1) f.pie->notifyDelegateOfSelectionChangeFrom(-1, c.previous, true);
    f.delegate->log.clear();
    f.pie->notifyDelegateOfSelectionChangeFrom(c.previous, c.next, c.needDisplay);
    EXPECT_EQ(f.delegate->log, c.notices);
    // The index follows next even with a zero radius, where no slice is marked selected.
    EXPECT_EQ(f.pie->selectedSliceIndex(), c.next);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(f.slice(i)->isSelected(), c.selected[i]) << i;
    EXPECT_NEAR(f.slice(0)->position().x, c.slice0At.x, 1e-6);
    EXPECT_NEAR(f.slice(0)->position().y, c.slice0At.y, 1e-6);
  }
}

TEST(RenderViewTest, APoppedSliceMovesAlongItsMiddleAndGrowsToRadius108) {
  RenderFixture f({2, 1, 1});
  f.settle();
  f.pie->pieSelected(1, true);
  // Middle angle 1.25π: up and to the left.
  EXPECT_NEAR(f.slice(1)->position().x, -1.484924, 1e-6);
  EXPECT_NEAR(f.slice(1)->position().y, -1.484924, 1e-6);
  // The wedge from π to 1.5π of radius 108 around (105, 105).
  gfx::Rect wedge = f.slice(1)->path().bounds();
  // Radius 108 reaches 105 − 108 = −3 on the left and top; the quarter from π to 1.5π ends at the
  // centre.
  EXPECT_NEAR(wedge.x(), -3, 1e-6);
  EXPECT_NEAR(wedge.y(), -3, 1e-6);
  EXPECT_NEAR(wedge.maxX(), 105, 1e-6);
  EXPECT_NEAR(wedge.maxY(), 105, 1e-6);
  // Popping out animates; it shows in place a quarter second later.
  EXPECT_TRUE(f.slice(1)->hasRunningAnimations());
  // 0.25 s finishes the pop-out animation.
  f.clock.advance(0.25s);
  EXPECT_FALSE(f.slice(1)->hasRunningAnimations());
  // Dropped back in, it stays selected.
  f.pie->pieUnSelected(1);
  EXPECT_EQ(f.slice(1)->position(), (gfx::Point{0, 0}));
  // Back at radius 105, the wedge starts at x 0.
  EXPECT_NEAR(f.slice(1)->path().bounds().x(), 0, 1e-6);
  EXPECT_TRUE(f.slice(1)->isSelected());
}

TEST(RenderViewTest, TouchesFindTheLastSliceWhoseWedgeHoldsThePoint) {
  RenderFixture f({2, 1, 1});
  f.settle();
  // Touched slices show this stroke width; the others keep 0.
  f.pie->setSelectedSliceStroke(2);
  struct Case {
    gfx::Point at;
    std::ptrdiff_t slice;
  };
  // (155,115) lies 50 right and 10 down of the centre, inside slice 0's 0 to π. (95,55) and
  // (115,55) lie 50 up, just left and right of 1.5π, in slices 1 and 2. (5,5) is about 141 from
  // the centre and (105,215) is 110, both outside radius 105.
  const Case cases[] = {
      {{155, 115}, 0}, {{95, 55}, 1}, {{115, 55}, 2}, {{5, 5}, -1}, {{105, 215}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(gfx::toString(c.at));
    EXPECT_EQ(f.pie->getCurrentSelectedOnTouch(c.at), c.slice);
    for (std::size_t i = 0; i < 3; ++i) {
      bool touched = static_cast<std::ptrdiff_t>(i) == c.slice;
      // A touched slice is raised to the largest float, so it draws above every other.
      EXPECT_EQ(f.slice(i)->zPosition(), touched ? 3.4028234663852886e38 : 100) << i;
      EXPECT_EQ(f.slice(i)->lineWidth(), touched ? 2 : 0) << i;
    }
  }
  // A wedge laid over the others wins where both hold the point.
  f.slice(2)->setPath(gfx::Path::oval({0, 0, 210, 210}));
  EXPECT_EQ(f.pie->getCurrentSelectedOnTouch({155, 115}), 2);
  // Selecting -1 returns every slice to z 100.
  f.pie->pieSelected(-1, true);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(f.slice(i)->zPosition(), 100);
}

TEST(RenderViewTest, LabelsCounterTurnWithTheView) {
  RenderFixture f({2, 1, 1});
  f.settle();
  // Turning the view by π/2 gives each label the opposite turn.
  f.pie->updateLabelAngle(kRenderPi / 2);
  gfx::AffineTransform t = f.slice(0)->label()->transform();
  // a = cos(−π/2) = 0 and b = sin(−π/2) = −1.
  EXPECT_NEAR(t.a, 0, 1e-12);
  EXPECT_NEAR(t.b, -1, 1e-12);
}

}  // namespace
