#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/QuillorApp.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "tests/e2e/SignedInSession.h"
#include "tools/sim/Session.h"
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

class LaunchScreenTest : public ::testing::Test {
 protected:
  void startApp(bool signedIn) {
    sim::Options options;
    options.home = home;
    std::string error;
    session = signedIn ? startSignedInSession(options, error) : startSignedOutSession(options, error);
    ASSERT_TRUE(session) << error;
    QLRegisterClassLoadHooks();
    session->launch(QLMakeAppDelegate());
  }

  gfx::Color markPixel() { return ui::Renderer::renderScreen()->pixelColor(kMarkX, kMarkY); }

  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(home);
  }

  std::filesystem::path home = std::filesystem::temp_directory_path() /
                               ("quillor-launch-" + std::to_string(::getpid()));
  std::unique_ptr<sim::Session> session;
};

TEST_F(LaunchScreenTest, SignedInLaunchFadesTheSplashOverTheApp) {
  startApp(true);
  EXPECT_LT(distance(markPixel(), kLaunchBlue), 0.15) << "the launch picture shows first";

  session->driver().advance(400ms);
  gfx::Color halfway = markPixel();
  EXPECT_GT(distance(halfway, kLaunchBlue), 0.15) << "fading";
  EXPECT_GT(distance(halfway, gfx::Color::whiteColor()), 0.15) << "not gone yet";

  session->driver().advance(500ms);
  // The children tab shows under it: the white study records page, between the ring and the
  // counts of its header.
  EXPECT_LT(distance(markPixel(), gfx::Color::whiteColor()), 0.05) << "gone after 0.8 s";
}

TEST_F(LaunchScreenTest, LaunchWithNobodySignedInRemovesTheSplashAtOnce) {
  startApp(false);
  // The root shows without tabs until the start screen comes over it.
  EXPECT_GT(distance(markPixel(), kLaunchBlue), 0.5);
}

}  // namespace
