/*
 * Tests the overlay on a 375 × 667 page in a key window under a manual clock. They cover the
 * layout numbers, the opacity on screen and presence at set times for each mix of animated and
 * instant show and hide, a show during a fade-out, and blocked touches. overlayShows reads the
 * presentation layer, so mid-fade it reports the opacity drawn rather than the model value.
 */
#include "progressoverlay/ProgressOverlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace progressoverlay {
namespace {

class ProgressOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen class is set before the window is made key and visible.
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window->makeKeyAndVisible();
    window->addSubview(page);
  }
  // The window would stay on screen for the next test of the process, over its own.
  void TearDown() override { window->setHidden(true); }

  // What the overlay looks like on screen now: its opacity and whether it is still there.
  std::string overlayShows(const std::shared_ptr<ProgressOverlay>& overlay) const {
    // An overlay that has been hidden has left its superview, whether at once or when the fade
    // ended.
    if (!overlay->superview()) return "gone";
    // substr(0, 4) cuts to_string's six decimals down to forms like "1.00" or "0.50".
    return "opacity " + std::to_string(overlay->layer()->presentationLayer()->opacity()).substr(0, 4);
  }

  // With the manual clock, animations move only when the test calls clock.advance.
  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::shared_ptr<ui::View> page = std::make_shared<ui::View>(gfx::Rect{0, 0, 375, 667});
};

TEST_F(ProgressOverlayTest, CoversTheViewWithTheWheelInTheMiddle) {
  auto overlay = ProgressOverlay::showOverlayAddedTo(*page, false);
  window->layoutIfNeeded();
  EXPECT_EQ(overlay->superview(), page);
  EXPECT_EQ(overlay->frame(), (gfx::Rect{0, 0, 375, 667}));
  // 37-point wheel, 20 around it: 77 square, (375 − 77) / 2 and (667 − 77) / 2.
  EXPECT_EQ(overlay->box()->frame(), (gfx::Rect{149, 295, 77, 77}));
  EXPECT_EQ(overlay->indicator()->frame(), (gfx::Rect{20, 20, 37, 37}));
  EXPECT_TRUE(overlay->indicator()->isAnimating());
  EXPECT_EQ(ProgressOverlay::overlayForView(*page), overlay);

  // Half points are floored: (320 − 77) / 2 = 121.5, (480 − 77) / 2 = 201.5.
  page->setFrame({0, 0, 320, 480});
  window->layoutIfNeeded();
  EXPECT_EQ(overlay->frame(), (gfx::Rect{0, 0, 320, 480}));
  EXPECT_EQ(overlay->box()->frame(), (gfx::Rect{121, 201, 77, 77}));
}

TEST_F(ProgressOverlayTest, ShowsAndHidesAtOnceOrFadingOnTheClock) {
  struct Case {
    const char* name;
    bool showAnimated, hideAnimated;
    // Right after showing, 0.35 s later, right after hiding, 0.15 s and 0.35 s later.
    std::vector<std::string> history;
  } cases[] = {
      {"at once", false, false, {"opacity 1.00", "opacity 1.00", "gone", "gone", "gone"}},
      {"fading in and out", true, true, {"opacity 0.00", "opacity 1.00", "opacity 1.00", "opacity 0.50", "gone"}},
      {"fading in, gone at once", true, false, {"opacity 0.00", "opacity 1.00", "gone", "gone", "gone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto overlay = ProgressOverlay::showOverlayAddedTo(*page, c.showAnimated);
    std::vector<std::string> history{overlayShows(overlay)};
    clock.advance(fnd::Seconds(0.35));
    history.push_back(overlayShows(overlay));
    EXPECT_TRUE(ProgressOverlay::hideOverlayForView(*page, c.hideAnimated));
    history.push_back(overlayShows(overlay));
    // hide sets leaving_ at once, so even a fading overlay is no longer found, and a second hide
    // returns false.
    EXPECT_EQ(ProgressOverlay::overlayForView(*page), nullptr) << "a leaving overlay is not found again";
    EXPECT_FALSE(ProgressOverlay::hideOverlayForView(*page, false));
    clock.advance(fnd::Seconds(0.15));
    history.push_back(overlayShows(overlay));
    clock.advance(fnd::Seconds(0.2));
    history.push_back(overlayShows(overlay));
    EXPECT_EQ(history, c.history);
    // Every path stops the wheel: an instant hide does it directly, a fade does it in its
    // completion.
    EXPECT_FALSE(overlay->indicator()->isAnimating());
  }
}

// show(false) 0.1 s into the fade-out bumps the serial, so the completion at 0.3 s finds a
// mismatch and leaves the overlay on screen.
TEST_F(ProgressOverlayTest, ShownAgainWhileFadingOutItStays) {
  auto overlay = ProgressOverlay::showOverlayAddedTo(*page, false);
  overlay->hide(true);
  clock.advance(fnd::Seconds(0.1));
  overlay->show(false);
  clock.advance(fnd::Seconds(1));
  EXPECT_EQ(overlayShows(overlay), "opacity 1.00");
  EXPECT_EQ(ProgressOverlay::overlayForView(*page), overlay);
  EXPECT_TRUE(overlay->indicator()->isAnimating());
}

TEST_F(ProgressOverlayTest, TheViewBelowTakesNoTouchesWhileItShows) {
  int taps = 0;
  // The button fills the page, so a tap at (50, 50) reaches it unless the overlay above takes the
  // tap.
  auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, 375, 667});
  button->addTarget([&](ui::Control&, const ui::Event*) { ++taps; }, ui::ControlEventTouchUpInside);
  page->addSubview(button);
  ProgressOverlay::showOverlayAddedTo(*page, false);
  ui::TouchDriver::tapAt({50, 50});
  EXPECT_EQ(taps, 0);
  ProgressOverlay::hideOverlayForView(*page, false);
  ui::TouchDriver::tapAt({50, 50});
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace progressoverlay
