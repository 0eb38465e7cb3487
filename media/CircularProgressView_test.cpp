/*
 * Tests the indicator's defaults, clamping, drawing and animations. Pixel checks render the view
 * over a red background at scale 1; drawing checks read the operations recorded by a bare context;
 * a manual clock advances the spin and the progress animations to chosen instants.
 */
#include "media/CircularProgressView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "fnd/Clock.h"
#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "media/CircularProgressLayer.h"
#include "ui/LayerAnimation.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// The track, white 0.6 at alpha 0.8, over a red background.
const gfx::Color kCircularTrackOverRed = gfx::Color::fromComponents(0.68, 0.48, 0.48);

// Each channel may miss by 0.02, which absorbs rounding in blending and antialiasing.
void expectCircularPixel(const gfx::Image& image, int x, int y, gfx::Color expected, const std::string& what) {
  gfx::Color c = image.pixelColor(x, y);
  EXPECT_NEAR(c.r, expected.r, 0.02) << what << " " << gfx::toString(c);
  EXPECT_NEAR(c.g, expected.g, 0.02) << what << " " << gfx::toString(c);
  EXPECT_NEAR(c.b, expected.b, 0.02) << what << " " << gfx::toString(c);
  EXPECT_NEAR(c.a, expected.a, 0.02) << what << " " << gfx::toString(c);
}

// A 40 × 40 indicator on a red 40 × 40 background, rendered at scale 1.
struct CircularOnRed {
  std::shared_ptr<ui::View> background = std::make_shared<ui::View>(gfx::Rect{0, 0, 40, 40});
  // The circle sits in no window, so it never spins and the sector is drawn at its unrotated
  // angle.
  std::shared_ptr<CircularProgressView> circle = std::make_shared<CircularProgressView>(gfx::Rect{0, 0, 40, 40});
  CircularOnRed() {
    background->setBackgroundColor(gfx::Color::red());
    background->addSubview(circle);
  }
  std::shared_ptr<gfx::Image> render() const { return ui::Renderer::renderView(*background, 1); }
};

// NaN when no presentation copy exists, so any comparison with an expected number fails.
double circularPresentedProgress(const CircularProgressView& view) {
  auto shown = std::dynamic_pointer_cast<CircularProgressLayer>(view.progressLayer()->presentationLayer());
  return shown ? shown->progress() : std::numeric_limits<double>::quiet_NaN();
}

TEST(CircularProgressViewTest, SpinsOnceASecondOnlyWhileInAWindow) {
  fnd::ManualClock& clock = fnd::useManualClock();
  // The iPhone 6 screen has scale 2, which the contents-scale check below expects.
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  auto circle = std::make_shared<CircularProgressView>(gfx::Rect{0, 0, 40, 40});
  EXPECT_TRUE(circle->indeterminate());
  EXPECT_EQ(circle->progress(), 0.3);
  EXPECT_EQ(circle->thicknessRatio(), 0.2);
  EXPECT_EQ(circle->roundedCorners(), 1);
  EXPECT_EQ(circle->trackTintColor(), gfx::Color::white(0.6, 0.8));
  EXPECT_EQ(circle->progressTintColor(), gfx::Color::whiteColor());
  EXPECT_EQ(circle->backgroundColor(), gfx::Color::clear());
  EXPECT_EQ(circle->progressLayer()->animationForKey("indeterminateAnimation"), nullptr)
      << "no spin out of a window";

  // Adding it to a window runs didMoveToWindow, which adds the spin.
  window->addSubview(circle);
  auto spin = std::dynamic_pointer_cast<const ui::BasicAnimation>(
      circle->progressLayer()->animationForKey("indeterminateAnimation"));
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
  EXPECT_EQ(spin->duration(), fnd::Seconds(1));
  EXPECT_EQ(spin->repeatCount(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(circle->progressLayer()->contentsScale(), 2) << "the iPhone 6's scale";
  // One turn a second with endless repeats: 5.25 s is five whole repeats plus a quarter, so the
  // presented angle is 2π·0.25 = π/2.
  clock.advance(fnd::Seconds(5.25));
  auto rotation = circle->progressLayer()->presentationLayer()->valueForKeyPath("transform.rotation.z");
  ASSERT_TRUE(rotation);
  EXPECT_NEAR(std::get<double>(*rotation), std::numbers::pi / 2, 1e-6) << "a quarter turn past five turns";

  // Leaving the window removes the spin; coming back adds a new one.
  circle->removeFromSuperview();
  EXPECT_EQ(circle->progressLayer()->animationForKey("indeterminateAnimation"), nullptr);
  window->addSubview(circle);
  EXPECT_NE(circle->progressLayer()->animationForKey("indeterminateAnimation"), nullptr) << "spins again";

  circle->setIndeterminate(0);
  EXPECT_EQ(circle->progressLayer()->animationForKey("indeterminateAnimation"), nullptr);
  circle->setIndeterminateDuration(fnd::Seconds(2));
  // Any non-zero value sets the flag, and the new spin takes the 2 s duration set while it was
  // off.
  circle->setIndeterminate(5);
  EXPECT_TRUE(circle->indeterminate());
  EXPECT_EQ(circle->progressLayer()->animationForKey("indeterminateAnimation")->duration(), fnd::Seconds(2));

  circle->setProgress(0.5);
  EXPECT_EQ(circle->progressLayer()->animationForKey("indeterminateAnimation"), nullptr)
      << "a progress stops the spin";
  EXPECT_TRUE(circle->indeterminate()) << "though the flag stays";
  circle->removeFromSuperview();
  // Re-entering a window re-adds the spin because the flag stayed set.
  window->addSubview(circle);
  EXPECT_NE(circle->progressLayer()->animationForKey("indeterminateAnimation"), nullptr)
      << "until the view enters a window again";
}

TEST(CircularProgressViewTest, ProgressIsKeptWithinATurnAndDrawnSo) {
  struct Case {
    double given;
    double stored;
    gfx::Color left;  // (2, 20), three quarters round from 12 o'clock
    gfx::Color top;   // (22, 2), just right of 12 o'clock
  };
  // 1.5 clamps to 1, which fills the turn; −1 and NaN become 0, which shows only the track; 0.3
  // covers 0° to 108°, reaching (22, 2) but not the 270° point (2, 20); 0.8 covers both.
  const Case cases[] = {
      {1.5, 1, gfx::Color::whiteColor(), gfx::Color::whiteColor()},
      {-1, 0, kCircularTrackOverRed, kCircularTrackOverRed},
      {std::numeric_limits<double>::quiet_NaN(), 0, kCircularTrackOverRed, kCircularTrackOverRed},
      {0.8, 0.8, gfx::Color::whiteColor(), gfx::Color::whiteColor()},
      {0.3, 0.3, kCircularTrackOverRed, gfx::Color::whiteColor()},
  };
  for (const Case& c : cases) {
    const std::string what = "progress " + std::to_string(c.given);
    CircularOnRed view;
    view.circle->setProgress(c.given);
    EXPECT_EQ(view.circle->progress(), c.stored) << what;
    auto image = view.render();
    expectCircularPixel(*image, 2, 20, c.left, what + " left");
    expectCircularPixel(*image, 22, 2, c.top, what + " top");
    // (20, 20) is the centre, inside the erased hole of radius 16; (0, 0) is outside the disc of
    // radius 20.
    expectCircularPixel(*image, 20, 20, gfx::Color::red(), what + " the hole shows what lies beneath");
    expectCircularPixel(*image, 0, 0, gfx::Color::red(), what + " outside the disc");
  }
}

TEST(CircularProgressViewTest, DrawsATrackAnArcWithRoundEndsAndErasesTheHole) {
  auto circle = std::make_shared<CircularProgressView>(gfx::Rect{0, 0, 40, 40});
  // A context made directly, not through rendering, records each drawing operation in order.
  gfx::Context context({40, 40}, 1);
  circle->progressLayer()->drawContent(context);
  const auto& ops = context.operations();
  // Five because the default progress 0.3 is above zero and the defaults draw round ends.
  ASSERT_EQ(ops.size(), 5u) << "track, sector, two ends, hole";
  EXPECT_EQ(ops[0].color, gfx::Color::white(0.6, 0.8));
  EXPECT_EQ(ops[0].path.bounds(), (gfx::Rect{0, 0, 40, 40}));
  EXPECT_EQ(ops[1].color, gfx::Color::whiteColor());
  // Thickness 0.2 × 20 = 4, so a 4 × 4 cap centred at (20, 2), mid-ring at 12 o'clock.
  EXPECT_EQ(ops[2].path.bounds(), (gfx::Rect{18, 0, 4, 4})) << "the start end at 12 o'clock";
  // The far end at 108° round, on the ring's middle (radius 18): 18° below 3 o'clock.
  gfx::Rect far = ops[3].path.bounds();
  // 20 + 18·cos 18° ≈ 37.119 and 20 + 18·sin 18° ≈ 25.562.
  EXPECT_NEAR(far.midX(), 37.119, 0.001);
  EXPECT_NEAR(far.midY(), 25.562, 0.001);
  EXPECT_EQ(ops[4].blendMode, gfx::BlendMode::Clear);
  EXPECT_EQ(ops[4].path.bounds(), (gfx::Rect{4, 4, 32, 32})) << "a ring a fifth of the radius thick";

  auto alone = ui::Renderer::renderView(*circle, 1);
  // Rendered with no background, the erased hole has alpha 0 and the track keeps its own alpha of
  // 0.8.
  EXPECT_EQ(alone->pixelColor(20, 20).a, 0) << "the hole is clear";
  EXPECT_NEAR(alone->pixelColor(2, 20).a, 0.8, 0.01) << "the translucent track";

  CircularOnRed flat;
  flat.circle->setRoundedCorners(0);
  // (19, 2) lies just left of 12 o'clock, where the sector has not begun; only the round start
  // cap, spanning x = 18 … 22, covers it.
  expectCircularPixel(*flat.render(), 19, 2, kCircularTrackOverRed, "square start");
  CircularOnRed round;
  expectCircularPixel(*round.render(), 19, 2, gfx::Color::whiteColor(), "round start reaches left of 12 o'clock");
}

TEST(CircularProgressViewTest, ThicknessIsKeptWithinTheRadius) {
  CircularOnRed view;
  view.circle->setThicknessRatio(2);
  EXPECT_EQ(view.circle->thicknessRatio(), 1);
  // At ratio 1 the hole has radius 0, so (10, 20), which a ring of ratio 0.2 would leave in the
  // hole, shows the track; it lies at 270°, beyond the 0.3 sector.
  expectCircularPixel(*view.render(), 10, 20, kCircularTrackOverRed, "a full disc, no hole");
  view.circle->setThicknessRatio(-0.5);
  EXPECT_EQ(view.circle->thicknessRatio(), 0);
}

TEST(CircularProgressViewTest, AnimatedProgressMovesAtASecondPerTurn) {
  fnd::ManualClock& clock = fnd::useManualClock();
  auto circle = std::make_shared<CircularProgressView>(gfx::Rect{0, 0, 40, 40});
  circle->setProgress(0.8, true);
  EXPECT_EQ(circle->progress(), 0.8) << "the model value at once";
  auto move = std::dynamic_pointer_cast<const ui::BasicAnimation>(circle->progressLayer()->animationForKey("progress"));
  ASSERT_TRUE(move);
  EXPECT_DOUBLE_EQ(move->duration().count(), 0.5);
  // Right after the call the presentation still shows the old 0.3.
  EXPECT_DOUBLE_EQ(circularPresentedProgress(*circle), 0.3);
  clock.advance(fnd::Seconds(0.25));
  // Ease-in-ease-out is symmetric, so at half of the 0.5 s the value is half way: 0.3 + 0.25 =
  // 0.55.
  EXPECT_NEAR(circularPresentedProgress(*circle), 0.55, 1e-6) << "half way at half time, ease in and out";
  // Set because "progress" is among the keys that need display.
  EXPECT_TRUE(circle->progressLayer()->needsDisplay()) << "each step is drawn anew";
  clock.advance(fnd::Seconds(0.3));
  // At 0.55 s, past the 0.5 s duration, the animation has ended and been removed, so the
  // presentation shows the model value.
  EXPECT_DOUBLE_EQ(circularPresentedProgress(*circle), 0.8);
  EXPECT_EQ(circle->progressLayer()->animationForKey("progress"), nullptr);
}

}  // namespace
