/*
 * Tests View geometry, hit testing, subview order kept in step with layers, hierarchy move
 * callbacks, tag lookup, cycle refusal, layout scheduling, autoresizing, sizeToFit and tint
 * inheritance. Geometry here means frame, bounds, center, transforms and point conversion.
 * RecordingView counts layoutSubviews calls. Once given a log and a name, it also writes each
 * hierarchy callback as name.callback, so ordering tests can compare one vector across views. Most
 * tests build small trees with explicit frames, so expected values can be worked out by hand.
 */
#include "ui/View.h"

#include <gtest/gtest.h>

#include <numbers>

#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "ui/Layer.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Records the hierarchy callbacks it hears.
class RecordingView : public View {
 public:
  using View::View;
  // Null until a test attaches it, so callbacks heard before then are not recorded.
  std::vector<std::string>* log = nullptr;
  std::string name;
  int layouts = 0;

  void willMoveToSuperview(View* s) override { note(s ? "willMoveToSuperview" : "willMoveToSuperview(null)"); }
  void didMoveToSuperview() override { note("didMoveToSuperview"); }
  void willMoveToWindow(Window* w) override { note(w ? "willMoveToWindow" : "willMoveToWindow(null)"); }
  void didMoveToWindow() override { note("didMoveToWindow"); }
  void didAddSubview(View*) override { note("didAddSubview"); }
  void willRemoveSubview(View*) override { note("willRemoveSubview"); }
  // Only counts passes; it lays out nothing.
  void layoutSubviews() override { ++layouts; }

 private:
  void note(const std::string& s) {
    if (log) log->push_back(name + "." + s);
  }
};

TEST(ViewGeometryTest, FrameBoundsAndCenterFollowEachOther) {
  auto v = std::make_shared<View>(gfx::Rect{10, 20, 100, 50});
  EXPECT_EQ(v->bounds(), (gfx::Rect{0, 0, 100, 50}));
  // The frame's origin (10, 20) plus half of 100 by 50 gives the center (60, 45).
  EXPECT_EQ(v->center(), (gfx::Point{60, 45}));
  v->setCenter({100, 100});
  // Moving the center keeps the size: 100 − 50 and 100 − 25 give the origin (50, 75).
  EXPECT_EQ(v->frame(), (gfx::Rect{50, 75, 100, 50}));
  v->setBounds({0, 0, 40, 10});
  // Resizing bounds keeps the center: 100 − 20 and 100 − 5 give the origin (80, 95).
  EXPECT_EQ(v->frame(), (gfx::Rect{80, 95, 40, 10}));
  // A transform scales the frame about the centre and leaves bounds alone.
  v->setTransform(gfx::AffineTransform::scale(2, 3));
  // Scaling 40 by 10 by (2, 3) gives 80 by 30 about the center (100, 100), hence the origin (60,
  // 85).
  EXPECT_EQ(v->frame(), (gfx::Rect{60, 85, 80, 30}));
  EXPECT_EQ(v->bounds(), (gfx::Rect{0, 0, 40, 10}));
}

TEST(ViewGeometryTest, ConvertsPointsBetweenViews) {
  auto window = std::make_shared<Window>(gfx::Rect{0, 0, 320, 480});
  auto a = std::make_shared<View>(gfx::Rect{10, 10, 200, 200});
  auto b = std::make_shared<View>(gfx::Rect{20, 30, 50, 50});
  auto scrolled = std::make_shared<View>(gfx::Rect{0, 100, 100, 100});
  auto inner = std::make_shared<View>(gfx::Rect{0, 50, 10, 10});
  window->addSubview(a);
  a->addSubview(b);
  window->addSubview(scrolled);
  scrolled->addSubview(inner);
  scrolled->setBounds({0, 40, 100, 100});  // scrolled down by 40

  struct Case {
    const View* from;
    gfx::Point p;
    const View* to;
    gfx::Point expected;
  } cases[] = {
      {b.get(), {0, 0}, nullptr, {30, 40}},
      {b.get(), {5, 5}, a.get(), {25, 35}},
      {a.get(), {25, 35}, b.get(), {5, 5}},
      {inner.get(), {0, 0}, nullptr, {0, 110}},
      {inner.get(), {1, 2}, b.get(), {-29, 72}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.from->convertPoint(c.p, c.to), c.expected) << gfx::toString(c.p);
    // Converting back from the expected point must return the starting point, which checks
    // convertPointFrom against convertPoint.
    if (c.to) EXPECT_EQ(c.from->convertPointFrom(c.expected, c.to), c.p);
  }
  EXPECT_EQ(b->convertRect({0, 0, 10, 10}, nullptr), (gfx::Rect{30, 40, 10, 10}));
}

TEST(ViewGeometryTest, ConvertsThroughRotation) {
  auto root = std::make_shared<View>(gfx::Rect{0, 0, 200, 200});
  auto v = std::make_shared<View>(gfx::Rect{50, 50, 100, 100});
  root->addSubview(v);
  v->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
  // A quarter turn clockwise (y grows downwards) takes the top-right corner to bottom-right.
  gfx::Point p = v->convertPoint({100, 0}, root.get());
  // v's center is (100, 100) in root. The point (100, 0) is (50, -50) from that center, and the
  // quarter turn maps it to (50, 50), giving (150, 150).
  EXPECT_NEAR(p.x, 150, 1e-9);
  EXPECT_NEAR(p.y, 150, 1e-9);
}

class HitTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // back and front overlap from (100, 100) to (200, 200) in root coordinates, and child covers
    // (110, 110) to (160, 160).
    root = std::make_shared<View>(gfx::Rect{0, 0, 300, 300});
    back = std::make_shared<View>(gfx::Rect{0, 0, 200, 200});
    front = std::make_shared<View>(gfx::Rect{100, 100, 200, 200});
    child = std::make_shared<View>(gfx::Rect{10, 10, 50, 50});
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(child);
  }
  std::shared_ptr<View> root, back, front, child;
};

TEST_F(HitTestTest, FrontmostDeepestViewWins) {
  EXPECT_EQ(root->hitTest({50, 50}, nullptr), back);
  EXPECT_EQ(root->hitTest({180, 180}, nullptr), front);   // overlap: front is later
  EXPECT_EQ(root->hitTest({115, 115}, nullptr), child);
  // (250, 20) misses both subviews but lies inside root, so root itself is the answer.
  EXPECT_EQ(root->hitTest({250, 20}, nullptr), root);
  EXPECT_EQ(root->hitTest({300, 10}, nullptr), nullptr);  // far edge is outside
}

// Each case rebuilds the tree and changes only front. Points inside front then fall through to
// back where back lies beneath them, and to root elsewhere.
TEST_F(HitTestTest, SkipsHiddenTransparentAndDisabledViewsWithTheirSubviews) {
  struct Case {
    const char* name;
    std::function<void(View&)> change;
  } cases[] = {
      {"hidden", [](View& v) { v.setHidden(true); }},
      {"alpha below 0.01", [](View& v) { v.setAlpha(0.009); }},
      {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }},
  };
  for (const auto& c : cases) {
    SetUp();
    c.change(*front);
    EXPECT_EQ(root->hitTest({115, 115}, nullptr), back) << c.name;
    EXPECT_EQ(root->hitTest({250, 250}, nullptr), root) << c.name;
  }
  SetUp();
  // Alpha exactly 0.01 still receives touches, so only values below 0.01 are skipped.
  front->setAlpha(0.01);
  EXPECT_EQ(root->hitTest({115, 115}, nullptr), child);
}

class WidePointInsideView : public View {
 public:
  using View::View;
  bool pointInside(gfx::Point p, const Event*) const override {
    // Widening bounds by 20 on every side makes the view at (10, 250), 20 by 20, answer for root x
    // from -10 to 50 and y from 230 to 290.
    return bounds().insetBy(-20, -20).contains(p);
  }
};

TEST_F(HitTestTest, PointInsideOverrideWidensTheArea) {
  auto wide = std::make_shared<WidePointInsideView>(gfx::Rect{10, 250, 20, 20});
  root->addSubview(wide);
  EXPECT_EQ(root->hitTest({5, 245}, nullptr), wide);
  EXPECT_EQ(root->hitTest({45, 285}, nullptr), wide);
}

TEST_F(HitTestTest, PointInsideHooksAnswerInOrderUntilOneSettles) {
  auto tagged = std::make_shared<View>(gfx::Rect{10, 250, 20, 20});
  tagged->setTag(7);
  root->addSubview(tagged);
  std::vector<std::string> asked;
  // Hooks are asked in the order added. Returning nullopt passes the question on, and the second
  // hook settles it, but only for the view tagged 7.
  View::addPointInsideHook([&](const View& view, gfx::Point, const Event*) -> std::optional<bool> {
    if (view.tag() == 7) asked.push_back("first");
    return std::nullopt;
  });
  View::addPointInsideHook([&](const View& view, gfx::Point p, const Event*) -> std::optional<bool> {
    if (view.tag() != 7) return std::nullopt;
    asked.push_back("second");
    return view.bounds().insetBy(-20, -20).contains(p);
  });
  EXPECT_EQ(root->hitTest({5, 245}, nullptr), tagged);
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
  // Views no hook answers for keep their bounds.
  EXPECT_EQ(root->hitTest({60, 280}, nullptr), root);
  // (60, 280) lies beyond the widened x range and (5, 295) beyond the widened y range, so neither
  // reaches the tagged view.
  EXPECT_EQ(root->hitTest({5, 295}, nullptr), root);
}

TEST(ViewHierarchyTest, SubviewOrderOperationsKeepLayersInStep) {
  auto root = std::make_shared<View>();
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
  root->addSubview(a);
  root->addSubview(b);
  root->insertSubview(c, 0);
  // Besides returning the subview order, the lambda checks that the sublayers name the same views
  // in the same order.
  auto order = [&] {
    std::vector<View*> views, layers;
    for (auto& s : root->subviews()) views.push_back(s.get());
    for (auto& l : root->layer()->sublayers()) layers.push_back(l->owningView());
    EXPECT_EQ(views, layers);
    return views;
  };
  EXPECT_EQ(order(), (std::vector<View*>{c.get(), a.get(), b.get()}));
  root->bringSubviewToFront(c.get());
  EXPECT_EQ(order(), (std::vector<View*>{a.get(), b.get(), c.get()}));
  root->sendSubviewToBack(b.get());
  EXPECT_EQ(order(), (std::vector<View*>{b.get(), a.get(), c.get()}));
  // Exchanges by index: position 0 (b) swaps with position 2 (c).
  root->exchangeSubviews(0, 2);
  EXPECT_EQ(order(), (std::vector<View*>{c.get(), a.get(), b.get()}));
  root->insertSubviewAbove(c, a.get());
  EXPECT_EQ(order(), (std::vector<View*>{a.get(), c.get(), b.get()}));
  root->insertSubviewBelow(b, a.get());
  EXPECT_EQ(order(), (std::vector<View*>{b.get(), a.get(), c.get()}));
  a->removeFromSuperview();
  EXPECT_EQ(order(), (std::vector<View*>{b.get(), c.get()}));
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_EQ(a->layer()->superlayer(), nullptr);
}

TEST(ViewHierarchyTest, MoveCallbacksComeInThePhonesOrder) {
  std::vector<std::string> log;
  auto window = std::make_shared<Window>();
  auto parent = std::make_shared<RecordingView>();
  auto child = std::make_shared<RecordingView>();
  auto other = std::make_shared<RecordingView>();
  parent->name = "parent";
  child->name = "child";
  other->name = "other";
  parent->addSubview(child);
  // The log is attached after child was added to parent, so that first add leaves no entries.
  parent->log = child->log = other->log = &log;

  window->addSubview(parent);
  // The moved view hears its superview and window will callbacks. The window change reaches child
  // too, and didMoveToSuperview comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"parent.willMoveToSuperview", "parent.willMoveToWindow",
                                           "child.willMoveToWindow", "parent.didMoveToWindow",
                                           "child.didMoveToWindow", "parent.didMoveToSuperview"}));
  log.clear();
  // child is taken out of parent before joining other, so parent hears willRemoveSubview first.
  other->addSubview(child);  // moves out of the window
  EXPECT_EQ(log, (std::vector<std::string>{"parent.willRemoveSubview", "child.willMoveToSuperview",
                                           "child.willMoveToWindow(null)", "child.didMoveToWindow",
                                           "child.didMoveToSuperview", "other.didAddSubview"}));
  EXPECT_EQ(child->window(), nullptr);
  EXPECT_EQ(parent->window(), window);
  log.clear();
  parent->removeFromSuperview();
  // child already left, so only parent's own callbacks appear when it leaves the window.
  EXPECT_EQ(log, (std::vector<std::string>{"parent.willMoveToSuperview(null)", "parent.willMoveToWindow(null)",
                                           "parent.didMoveToWindow", "parent.didMoveToSuperview"}));
}

TEST(ViewHierarchyTest, ViewWithTagSearchesSelfThenDepthFirst) {
  auto root = std::make_shared<View>();
  auto a = std::make_shared<View>(), a1 = std::make_shared<View>(), b = std::make_shared<View>();
  root->addSubview(a);
  a->addSubview(a1);
  root->addSubview(b);
  a1->setTag(7);
  b->setTag(7);
  // Depth-first search finds a1 inside a before reaching b, a later direct subview with the same
  // tag.
  EXPECT_EQ(root->viewWithTag(7), a1);
  // root has no tag set and matches 0, so views start with tag 0 and the search checks the
  // receiver itself.
  EXPECT_EQ(root->viewWithTag(0), root);
  EXPECT_EQ(root->viewWithTag(8), nullptr);
}

TEST(ViewHierarchyTest, RefusesToMakeACycle) {
  auto a = std::make_shared<View>(), b = std::make_shared<View>();
  a->addSubview(b);
  // Each of these adds would make a view its own ancestor, so each is refused and only the first
  // add stands.
  b->addSubview(a);
  a->addSubview(a);
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_EQ(b->subviews().size(), 0u);
}

TEST(ViewLayoutTest, LaysOutWhenAskedAndWhenBoundsSizeChanges) {
  auto v = std::make_shared<RecordingView>(gfx::Rect{0, 0, 100, 100});
  v->layoutIfNeeded();
  // The first layoutIfNeeded runs one pass; the next does nothing until something marks the view
  // again.
  EXPECT_EQ(v->layouts, 1);  // a new view needs layout once
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 1);
  v->setCenter({10, 10});  // moving is not resizing
  v->layoutIfNeeded();
  EXPECT_EQ(v->layouts, 1);
  v->setFrame({0, 0, 120, 100});
  v->layoutIfNeeded();
  // Only a bounds size change marks the view: 100 to 120 wide triggers the second pass.
  EXPECT_EQ(v->layouts, 2);
  v->setNeedsLayout();
  v->setNeedsLayout();
  v->layoutIfNeeded();
  // Two marks before one layoutIfNeeded still give a single pass.
  EXPECT_EQ(v->layouts, 3);
}

TEST(ViewLayoutTest, PendingLayoutRunsOnTheNextTurnForWindows) {
  auto window = std::make_shared<Window>();
  window->setHidden(false);
  auto v = std::make_shared<RecordingView>(gfx::Rect{0, 0, 10, 10});
  window->addSubview(v);
  // A view added to a shown window is not laid out during addSubview; the pass waits for the main
  // run loop.
  EXPECT_EQ(v->layouts, 0);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(v->layouts, 1);
}

// Each test puts in a clock of its own, starting again at zero: a pass queued on the one
// before, due at its later time, must not hold back the passes asked for on the new one.
TEST(ViewLayoutTest, APassQueuedOnAnEarlierClockDoesNotHoldBackTheNext) {
  // Puts in a clock already at 10 s, so the pass queued by the next add is due at that later time.
  fnd::useManualClock().advance(fnd::Seconds(10));
  auto window = std::make_shared<Window>();
  window->setHidden(false);
  window->addSubview(std::make_shared<RecordingView>(gfx::Rect{0, 0, 10, 10}));
  // Puts in a fresh clock back at zero. v's pass must still run on runUntilIdle despite the
  // earlier pass queued for 10 s.
  fnd::useManualClock();
  auto v = std::make_shared<RecordingView>(gfx::Rect{0, 0, 10, 10});
  window->addSubview(v);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(v->layouts, 1);
}

TEST(ViewLayoutTest, AutoresizingShareTheChange) {
  struct Case {
    unsigned mask;
    gfx::Rect expected;
  } cases[] = {
      {AutoresizingNone, {10, 20, 80, 40}},
      {AutoresizingFlexibleWidth, {10, 20, 180, 40}},
      {AutoresizingFlexibleLeftMargin, {110, 20, 80, 40}},
      {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, {60, 20, 80, 40}},
      // Shares in proportion: left 10, width 80, right 10 of the old 100.
      {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleWidth | AutoresizingFlexibleRightMargin, {20, 20, 160, 40}},
      {AutoresizingFlexibleHeight, {10, 20, 80, 140}},
      {AutoresizingFlexibleTopMargin, {10, 120, 80, 40}},
      {AutoresizingFlexibleBottomMargin, {10, 20, 80, 40}},
  };
  // The parent grows by 100 each way. A flexible width takes all of it (80 to 180), and a flexible
  // left margin moves x from 10 to 110. Two flexible margins split it 50/50 (x 60). A flexible
  // bottom margin alone absorbs it below, so the frame stays put.
  for (const auto& c : cases) {
    auto parent = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
    auto v = std::make_shared<View>(gfx::Rect{10, 20, 80, 40});
    v->setAutoresizingMask(c.mask);
    parent->addSubview(v);
    parent->setFrame({0, 0, 200, 200});
    EXPECT_EQ(v->frame(), c.expected) << c.mask;
  }
}

class FixedSizeView : public View {
 public:
  // Returns 33 by 44 whatever size is offered.
  gfx::Size sizeThatFits(gfx::Size) const override { return {33, 44}; }
};

TEST(ViewLayoutTest, SizeToFitKeepsTheOrigin) {
  auto v = std::make_shared<FixedSizeView>();
  v->setFrame({5, 6, 1, 1});
  v->sizeToFit();
  EXPECT_EQ(v->frame(), (gfx::Rect{5, 6, 33, 44}));
}

TEST(ViewAppearanceTest, TintColorIsInherited) {
  auto root = std::make_shared<View>();
  auto child = std::make_shared<View>();
  root->addSubview(child);
  // With no tint set anywhere, the default rgb(0, 122, 255) is reported.
  EXPECT_EQ(child->tintColor(), gfx::Color::rgb(0, 122, 255));
  root->setTintColor(gfx::Color::red());
  // Setting the tint on root changes what child reports, so child takes its tint from its
  // ancestors.
  EXPECT_EQ(child->tintColor(), gfx::Color::red());
}

}  // namespace
}  // namespace ui
