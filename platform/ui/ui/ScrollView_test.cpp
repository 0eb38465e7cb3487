#include "ui/ScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Two pages side by side, each a list that scrolls down: the pages' own scroll view moves
// sideways only, the lists up and down only.
class NestedScrollViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setMain(ScreenClass::iPhone6);
    window->makeKeyAndVisible();
    pages->setPagingEnabled(true);
    pages->setContentSize({750, 0});
    list->setContentSize({375, 2000});
    pages->addSubview(list);
    window->addSubview(pages);
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<ScrollView> pages = std::make_shared<ScrollView>(gfx::Rect{0, 0, 375, 667});
  std::shared_ptr<ScrollView> list = std::make_shared<ScrollView>(gfx::Rect{0, 0, 375, 667});
};

TEST_F(NestedScrollViewsTest, EachDragMovesTheScrollViewThatGoesItsWay) {
  struct Case {
    const char* name;
    gfx::Point from, to;
    gfx::Point pagesOffset, listOffset;
  } cases[] = {
      {"a swipe to the left turns the page", {340, 400}, {40, 400}, {375, 0}, {0, 0}},
      {"a drag up scrolls the list", {187, 500}, {187, 300}, {0, 0}, {0, 200}},
      {"a slanting swipe, more sideways", {300, 400}, {100, 330}, {375, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pages->setContentOffset({0, 0});
    list->setContentOffset({0, 0});
    TouchDriver::drag(c.from, c.to);
    clock.advance(fnd::Seconds(1));
    EXPECT_EQ(pages->contentOffset(), c.pagesOffset);
    EXPECT_EQ(list->contentOffset(), c.listOffset);
  }
}

TEST_F(NestedScrollViewsTest, AScrollViewOfBothOrNeitherAxisTakesEveryDrag) {
  list->setContentSize({375, 667});
  list->setAlwaysBounceVertical(true);
  list->setAlwaysBounceHorizontal(true);
  EXPECT_TRUE(list->panMayBegin({100, 0}));
  EXPECT_TRUE(list->panMayBegin({0, 100}));
  list->setAlwaysBounceVertical(false);
  list->setAlwaysBounceHorizontal(false);
  EXPECT_TRUE(list->panMayBegin({100, 0}));
  EXPECT_TRUE(list->panMayBegin({0, 100}));
  list->setContentSize({375, 2000});
  EXPECT_FALSE(list->panMayBegin({100, 10}));
  EXPECT_TRUE(list->panMayBegin({10, 100}));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Zooms a 375 × 250 picture and centres it while it is smaller than the bounds, as a
// picture viewer does; keeps what it heard.
class ZoomTestPictureOwner : public ScrollViewDelegate {
 public:
  std::shared_ptr<View> viewForZooming(ScrollView&) override { return picture; }
  void scrollViewWillBeginZooming(ScrollView&, View* view) override {
    events.push_back(view == picture.get() ? "begin" : "begin another view");
  }
  void scrollViewDidZoom(ScrollView& scrollView) override {
    scales.push_back(scrollView.zoomScale());
    gfx::Size own = scrollView.bounds().size;
    gfx::Rect f = picture->frame();
    f.origin.x = f.size.width < own.width ? std::floor((own.width - f.size.width) / 2) : 0;
    f.origin.y = f.size.height < own.height ? std::floor((own.height - f.size.height) / 2) : 0;
    picture->setFrame(f);
  }
  void scrollViewDidEndZooming(ScrollView&, View* view, double scale) override {
    events.push_back((view == picture.get() ? "end " : "end another view ") + std::to_string(scale).substr(0, 4));
  }
  std::shared_ptr<View> picture = std::make_shared<View>(gfx::Rect{0, 208, 375, 250});
  std::vector<std::string> events;
  std::vector<double> scales;
};

class ZoomingScrollViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setMain(ScreenClass::iPhone6);
    window->makeKeyAndVisible();
    window->addSubview(scrollView);
    scrollView->addSubview(owner->picture);
    scrollView->setContentSize({375, 667});
    scrollView->setMinimumZoomScale(1);
    scrollView->setMaximumZoomScale(3);
    scrollView->setDelegate(owner);
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::shared_ptr<ScrollView> scrollView = std::make_shared<ScrollView>(gfx::Rect{0, 0, 375, 667});
  std::shared_ptr<ZoomTestPictureOwner> owner = std::make_shared<ZoomTestPictureOwner>();
};

TEST_F(ZoomingScrollViewTest, ZoomingToARectangleScalesWithinTheLimitsAndTheContentFollows) {
  struct Case {
    const char* name;
    gfx::Rect rect;
    double scale;
    gfx::Size contentSize;
    gfx::Rect pictureFrame;
    gfx::Point offset;
  } cases[] = {
      // 375 / 125 = 3 across, 667 / 125 down: 3; the rectangle's centre (162.5, 112.5)
      // becomes (487.5, 337.5), less half the bounds.
      {"a third of the width", {100, 50, 125, 125}, 3, {1125, 750}, {0, 0, 1125, 750}, {300, 4}},
      // Back to 1: the picture is centred again, (667 − 250) / 2 floored.
      {"the whole picture", {0, 0, 375, 250}, 1, {375, 250}, {0, 208, 375, 250}, {0, 0}},
      // 7.5 wanted, 3 allowed; the offset stops at the content's far corner (750, 83).
      {"past the maximum", {300, 200, 50, 50}, 3, {1125, 750}, {0, 0, 1125, 750}, {750, 83}},
      // An empty rectangle zooms as far as allowed around its point.
      {"an empty rectangle", {187.5, 125, 0, 0}, 3, {1125, 750}, {0, 0, 1125, 750}, {375, 41.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scrollView->zoomToRect(c.rect, false);
    EXPECT_EQ(scrollView->zoomScale(), c.scale);
    EXPECT_EQ(scrollView->contentSize(), c.contentSize);
    EXPECT_EQ(owner->picture->frame(), c.pictureFrame);
    EXPECT_EQ(owner->picture->bounds(), (gfx::Rect{0, 0, 375, 250}));
    EXPECT_EQ(scrollView->contentOffset(), c.offset);
  }
}

TEST_F(ZoomingScrollViewTest, ASetZoomScaleKeepsTheVisibleCentreAndStaysWithinTheLimits) {
  // The bounds' centre (187.5, 333.5) is the picture's (187.5, 125.5); at 2 the picture,
  // 750 × 500, is centred at y 83 and that point lands at (375, 334): the offset would be
  // (187.5, 0.5), and is held within the content at (187.5, 0).
  scrollView->setZoomScale(2);
  EXPECT_EQ(owner->picture->frame(), (gfx::Rect{0, 83, 750, 500}));
  EXPECT_EQ(scrollView->contentSize(), (gfx::Size{750, 500}));
  EXPECT_EQ(scrollView->contentOffset(), (gfx::Point{187.5, 0}));
  scrollView->setZoomScale(5);
  EXPECT_EQ(scrollView->zoomScale(), 3);
  scrollView->setZoomScale(0.5);
  EXPECT_EQ(scrollView->zoomScale(), 1);
  EXPECT_EQ(owner->picture->frame(), (gfx::Rect{0, 208, 375, 250}));
  EXPECT_TRUE(owner->events.empty());

  scrollView->setDelegate(std::weak_ptr<ScrollViewDelegate>());
  scrollView->setZoomScale(2);
  EXPECT_EQ(scrollView->zoomScale(), 1) << "nothing to zoom";
}

TEST_F(ZoomingScrollViewTest, AnAnimatedZoomArrivesOnTheClockAndThenEnds) {
  scrollView->zoomToRect({100, 50, 125, 125}, true);
  EXPECT_EQ(scrollView->zoomScale(), 3);
  EXPECT_EQ(scrollView->contentOffset(), (gfx::Point{300, 4}));
  EXPECT_NE(owner->picture->layer()->presentationLayer()->transform(), gfx::AffineTransform::scale(3, 3));
  clock.advance(fnd::Seconds(0.15));
  EXPECT_TRUE(owner->events.empty());
  clock.advance(fnd::Seconds(0.2));
  EXPECT_EQ(owner->events, (std::vector<std::string>{"end 3.00"}));
  EXPECT_EQ(owner->picture->layer()->presentationLayer()->transform(), gfx::AffineTransform::scale(3, 3));
}

TEST_F(ZoomingScrollViewTest, APinchZoomsAroundTheFingersAndSpringsBackWithinTheLimits) {
  struct Case {
    const char* name;
    bool bounces;
    double from, to;
    int steps;
    double furthest, scale;
    gfx::Point offset;
    std::vector<std::string> events;
  } cases[] = {
      // Twice as far apart: 2, around the screen's centre as setZoomScale(2) above.
      // Steps of 10 points: each begins and ends with the fingers even about the centre.
      {"apart to twice the distance", true, 100, 200, 10, 2, 2, {187.5, 0}, {"begin", "end 2.00"}},
      // 8 wanted past 2: 2 · √4 = 4 under the fingers, back to 2 after the release.
      {"far past the maximum", true, 50, 400, 35, 4, 2, {187.5, 0}, {"begin", "end 2.00"}},
      {"far past the maximum without bounce", false, 50, 400, 35, 2, 2, {187.5, 0}, {"begin", "end 2.00"}},
  };
  scrollView->setMaximumZoomScale(2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scrollView->setZoomScale(1);
    owner->events.clear();
    owner->scales.clear();
    scrollView->setBouncesZoom(c.bounces);
    TouchDriver::pinch({187.5, 333.5}, c.from, c.to, c.steps);
    EXPECT_FALSE(scrollView->isZooming());
    clock.advance(fnd::Seconds(1));
    EXPECT_FALSE(scrollView->isZoomBouncing());
    EXPECT_DOUBLE_EQ(*std::max_element(owner->scales.begin(), owner->scales.end()), c.furthest);
    EXPECT_EQ(scrollView->zoomScale(), c.scale);
    EXPECT_EQ(owner->picture->frame(), (gfx::Rect{0, 83, 750, 500}));
    // The fingers' centre comes back from window points: equal but for rounding.
    EXPECT_NEAR(scrollView->contentOffset().x, c.offset.x, 1e-9);
    EXPECT_NEAR(scrollView->contentOffset().y, c.offset.y, 1e-9);
    EXPECT_EQ(owner->events, c.events);
  }
}

TEST_F(ZoomingScrollViewTest, APinchDoesNothingWhileTheLimitsAreEqual) {
  scrollView->setMaximumZoomScale(1);
  TouchDriver::pinch({187.5, 333.5}, 100, 200);
  clock.advance(fnd::Seconds(1));
  EXPECT_EQ(scrollView->zoomScale(), 1);
  EXPECT_TRUE(owner->events.empty());
}

}  // namespace
}  // namespace ui
