#include <gtest/gtest.h>

#include "gfx/Color.h"
#include "gfx/Image.h"
#include "tests/e2e/EndToEndApp.h"
#include "ui/Renderer.h"

namespace {

using namespace std::chrono_literals;

// The launch picture is the app's blue mark above the middle of a white screen; this pixel
// (iPhone 6, @2x) lies inside the letter's blue ring while the mark grows to 1.5 times.
constexpr int kMarkX = 375, kMarkY = 500;
const gfx::Color kLaunchBlue = gfx::Color::rgb(39, 184, 244);

double distance(gfx::Color a, gfx::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class LaunchScreenTest : public qltest::EndToEndApp {
 protected:
  gfx::Color markPixel() { return ui::Renderer::renderScreen()->pixelColor(kMarkX, kMarkY); }
};

TEST_F(LaunchScreenTest, SignedInLaunchFadesTheSplashOverTheApp) {
  startApp();
  EXPECT_LT(distance(markPixel(), kLaunchBlue), 0.15) << "the launch picture shows first";

  session_->driver().advance(400ms);
  gfx::Color halfway = markPixel();
  EXPECT_GT(distance(halfway, kLaunchBlue), 0.15) << "fading";
  EXPECT_GT(distance(halfway, gfx::Color::whiteColor()), 0.15) << "not gone yet";

  session_->driver().advance(500ms);
  // The children tab shows under it: the white study records page, between the ring and the
  // counts of its header.
  EXPECT_LT(distance(markPixel(), gfx::Color::whiteColor()), 0.05) << "gone after 0.8 s";
}

TEST_F(LaunchScreenTest, LaunchWithNobodySignedInRemovesTheSplashAtOnce) {
  startApp({}, Parent::Nobody);
  // The root shows without tabs until the start screen comes over it.
  EXPECT_GT(distance(markPixel(), kLaunchBlue), 0.5);
}

}  // namespace
