/*
 * Checks implicit animation of ShapeLayer paths against a manual clock. It covers the default
 * quarter-second timing, the cases where a path changes at once, and a change to another shape. It
 * also checks that a view's own layer does not animate.
 */
#include "ui/ShapeLayer.h"

#include <gtest/gtest.h>

#include "fnd/RunLoop.h"
#include "ui/Transaction.h"
#include "ui/View.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// The presentation layer holds what is on screen now, not the model value just set.
gfx::Path shapeLayerPathShown(const ShapeLayer& l) {
  return std::get<gfx::Path>(*l.presentationLayer()->valueForKeyPath("path"));
}

struct ShapeLayerInTree {
  std::shared_ptr<Layer> root = std::make_shared<Layer>();
  std::shared_ptr<ShapeLayer> shape = std::make_shared<ShapeLayer>();
  // The path is set before the layer joins a tree, so this first path appears without an
  // animation.
  ShapeLayerInTree() {
    shape->setPath(gfx::Path::rect({0, 0, 10, 10}));
    root->addSublayer(shape);
  }
};

TEST(ShapeLayerTest, PathAnimatesImplicitlyForAQuarterSecondOnTheDefaultCurve) {
  auto& clock = fnd::useManualClock();
  ShapeLayerInTree s;
  s.shape->setPath(gfx::Path::rect({0, 0, 20, 20}));
  EXPECT_EQ(s.shape->path(), gfx::Path::rect({0, 0, 20, 20}));
  EXPECT_EQ(shapeLayerPathShown(*s.shape), gfx::Path::rect({0, 0, 10, 10}));
  clock.advance(0.125s);
  // Half the time on the default curve is 0.8024 of the way.
  gfx::Rect mid = shapeLayerPathShown(*s.shape).bounds();
  // The path grows from 10 to 20. At 0.8024 of the way that is 10 + 10 × 0.8024 = 18.024.
  EXPECT_NEAR(mid.width(), 18.024, 1e-3);
  EXPECT_NEAR(mid.height(), 18.024, 1e-3);
  EXPECT_EQ(mid.origin, (gfx::Point{0, 0}));
  clock.advance(0.125s);
  EXPECT_EQ(shapeLayerPathShown(*s.shape), gfx::Path::rect({0, 0, 20, 20}));
  EXPECT_FALSE(s.shape->hasRunningAnimations());
}

TEST(ShapeLayerTest, PathChangesAtOnceWithoutAnAction) {
  struct Case {
    const char* name;
    bool disableActions;
    bool inTree;
  };
  const Case cases[] = {
      {"actions disabled", true, true},
      {"no superlayer", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fnd::useManualClock();
    ShapeLayerInTree s;
    // A layer with no superlayer stands alone, so its setters apply at once.
    if (!c.inTree) s.shape->removeFromSuperlayer();
    Transaction::begin();
    Transaction::setDisableActions(c.disableActions);
    s.shape->setPath(gfx::Path::rect({0, 0, 20, 20}));
    Transaction::commit();
    EXPECT_FALSE(s.shape->hasRunningAnimations());
    EXPECT_EQ(shapeLayerPathShown(*s.shape), gfx::Path::rect({0, 0, 20, 20}));
  }
}

// A rectangle turning into an oval is shown as the oval straight away. The animation still runs
// its full 0.25 s, so the completion block fires only after 0.1 + 0.15 s.
TEST(ShapeLayerTest, PathOfAnotherShapeShowsAtOnceAndTheAnimationStillEnds) {
  auto& clock = fnd::useManualClock();
  ShapeLayerInTree s;
  int completions = 0;
  Transaction::begin();
  Transaction::setCompletionBlock([&] { ++completions; });
  s.shape->setPath(gfx::Path::oval({0, 0, 30, 30}));
  Transaction::commit();
  clock.advance(0.1s);
  EXPECT_EQ(shapeLayerPathShown(*s.shape), gfx::Path::oval({0, 0, 30, 30}));
  EXPECT_EQ(completions, 0);
  clock.advance(0.15s);
  EXPECT_EQ(completions, 1);
}

// Position and opacity changes on a view's own layer must not start animations, even though the
// view is in a tree.
TEST(ShapeLayerTest, AViewsOwnLayerDoesNotAnimateImplicitly) {
  fnd::useManualClock();
  auto superview = std::make_shared<View>();
  auto view = std::make_shared<View>();
  superview->addSubview(view);
  view->layer()->setPosition({40, 40});
  view->layer()->setOpacity(0.5);
  EXPECT_FALSE(view->layer()->hasRunningAnimations());
}

}  // namespace
}  // namespace ui
