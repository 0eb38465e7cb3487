/*
 * Tests how a layer that draws from a property of its own is redisplayed and animated.
 * ProgressLayer makes its "progress" key one that needs display and exposes it to animations
 * through the key-path accessors. It hands both the value and its drawing log to every copy, so
 * whatever the renderer draws from a copy lands in the log the test reads. The fixture drives time
 * with a manual clock and the main run loop, and frame() lets each test count frames and the
 * values drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fnd/RunLoop.h"
#include "gfx/Context.h"
#include "ui-testing/LayerTestAccess.h"
#include "ui/Layer.h"
#include "ui/LayerAnimation.h"
#include "ui/Renderer.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A layer that draws from a property of its own, as a progress ring does: its copies carry
// the property, and each drawing leaves the value it drew in a shared log.
class ProgressLayer : public Layer {
 public:
  double progress() const { return progress_; }
  void setProgress(double p) { changeProperty(progress_, p, "progress"); }

  // Shared, not duplicated, by copyProperties, so draws of any copy append to this one vector.
  std::shared_ptr<std::vector<double>> drawn = std::make_shared<std::vector<double>>();

  bool needsDisplayForKey(const std::string& key) const override {
    return key == "progress" || Layer::needsDisplayForKey(key);
  }
  std::optional<AnimationValue> valueForKeyPath(const std::string& keyPath) const override {
    if (keyPath == "progress") return progress_;
    return Layer::valueForKeyPath(keyPath);
  }
  // std::get throws std::bad_variant_access if an animation hands over a value that is not a
  // double.
  bool setValueForKeyPath(const std::string& keyPath, const AnimationValue& value) override {
    if (keyPath != "progress") return Layer::setValueForKeyPath(keyPath, value);
    progress_ = std::get<double>(value);
    return true;
  }
  std::shared_ptr<Layer> copyProperties() const override {
    auto copy = std::make_shared<ProgressLayer>();
    copyPropertiesInto(*copy);
    copy->progress_ = progress_;
    copy->drawn = drawn;
    return copy;
  }
  // The tests expect animated values here while the model stays put, so the layer drawn is a copy
  // carrying the animated progress.
  void drawContent(gfx::Context&) const override { drawn->push_back(progress_); }

 private:
  double progress_ = 0;
};

class LayerDisplayTest : public ::testing::Test {
 protected:
  fnd::ManualClock& clock = fnd::useManualClock();
  // Bounds and position fit the 20 by 20 context.
  std::shared_ptr<ProgressLayer> layer = [] {
    auto l = std::make_shared<ProgressLayer>();
    l->setBounds({0, 0, 20, 20});
    l->setPosition({10, 10});
    return l;
  }();
  gfx::Context context{{20, 20}};

  // Builds a one-second animation of progress; a kept one is not removed at its end and fills
  // forwards, so its end value outlives its duration.
  std::shared_ptr<BasicAnimation> fill(double from, double to, bool kept) {
    auto a = BasicAnimation::withKeyPath("progress");
    a->setFromValue(from);
    a->setToValue(to);
    a->setDuration(1s);
    if (kept) {
      a->setRemovedOnCompletion(false);
      a->setFillMode(FillMode::Forwards);
    }
    return a;
  }
  // Draws a frame when the layer asks for one; says whether it did.
  bool frame() {
    if (!layer->needsDisplay()) return false;
    Renderer::drawLayer(context, *layer);
    return true;
  }
};

TEST_F(LayerDisplayTest, OwnKeysMarkTheLayerOthersDoNot) {
  // Clears any pending need for display, so each check below sees only the change made just before
  // it.
  layer->didDisplay();
  layer->setOpacity(0.5);
  EXPECT_FALSE(layer->needsDisplay());
  layer->setProgress(0.4);
  EXPECT_TRUE(layer->needsDisplay());
  EXPECT_FALSE(Layer().needsDisplayForKey("progress"));
}

TEST_F(LayerDisplayTest, EachStepOfAnAnimationOfARedrawingKeyIsDrawn) {
  layer->didDisplay();
  layer->addAnimation(fill(0, 1, false), "fill");
  std::vector<bool> frames;
  // Clock times 0, 250, 500, 750, 1000 and 1250 ms: the first four draw 0, 0.25, 0.5 and 0.75; at
  // 1000 ms the animation is over and removed, so the model value 0 is drawn; at 1250 ms nothing
  // has changed.
  for (auto step : {0ms, 250ms, 250ms, 250ms, 250ms, 250ms}) {
    clock.advance(step);
    // Lets the main run loop apply the animation's state for the new time before the frame is
    // checked.
    fnd::RunLoop::main().runUntilIdle();
    frames.push_back(frame());
  }
  // The last frame after the end goes back to the model value; later ones draw nothing.
  EXPECT_EQ(frames, (std::vector<bool>{true, true, true, true, true, false}));
  EXPECT_EQ(*layer->drawn, (std::vector<double>{0, 0.25, 0.5, 0.75, 0}));
}

TEST_F(LayerDisplayTest, KeptAnimationShowsItsEndWhileTheModelStays) {
  layer->setProgress(0.3);
  layer->didDisplay();
  layer->addAnimation(fill(0.3, 0.8, true), "fill");
  // Two seconds is past the one-second duration; the forwards fill keeps 0.8 on show.
  clock.advance(2s);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(frame());
  EXPECT_DOUBLE_EQ(layer->progress(), 0.3);
  EXPECT_DOUBLE_EQ(std::get<double>(*layer->presentationLayer()->valueForKeyPath("progress")), 0.8);
  EXPECT_EQ(*layer->drawn, std::vector<double>{0.8});
  EXPECT_NE(layer->animationForKey("fill"), nullptr);
  EXPECT_FALSE(frame()) << "a kept end is drawn once";
}

// What a test leaves running anywhere (a fade of a view no window holds any more) stops at
// once, unfinished, and nothing of it reaches a later clock.
TEST_F(LayerDisplayTest, RemovingEveryAnimationStopsThemAllUnfinished) {
  auto detached = std::make_shared<Layer>();
  std::vector<std::string> stops;
  const auto fade = [&stops](const char* name) {
    auto a = BasicAnimation::withKeyPath("opacity");
    a->setFromValue(1.0);
    a->setToValue(0.0);
    a->setDuration(1s);
    a->setStopBlock([&stops, name](bool finished) {
      stops.push_back(std::string(name) + (finished ? " finished" : " stopped"));
    });
    return a;
  };
  layer->addAnimation(fill(0, 1, false), "fill");
  layer->addAnimation(fade("shown"), "fade");
  detached->addAnimation(fade("detached"), "fade");

  // Acts on every layer, including one held by no window, as the detached layer shows.
  LayerTestAccess::removeEveryAnimation();
  EXPECT_TRUE(layer->animationKeys().empty());
  EXPECT_TRUE(detached->animationKeys().empty());
  EXPECT_TRUE(stops.empty()) << "stops are reported later, on the main queue";
  fnd::RunLoop::main().runUntilIdle();
  // Sorted because the order in which the stop blocks run is not part of the check.
  std::sort(stops.begin(), stops.end());
  EXPECT_EQ(stops, (std::vector<std::string>{"detached stopped", "shown stopped"}));

  // Past the fades' end time no finished report arrives, so the count stays at two.
  clock.advance(2s);
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(stops.size(), 2u);
}

}  // namespace
}  // namespace ui
