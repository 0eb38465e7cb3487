/*
 * Tests the launch-picture lookup against the test resource bundle, the key and name functions on
 * their own, and rotate on a two-pixel picture. The lookup test points the main bundle at the
 * resources directory, then sets the main screen class and its system version before each
 * launchImage call, because launchImage reads all three from shared state. The key tests show
 * later systems folded into 8 and unknown keys falling back to the plain name. The rotate test
 * reads pixel colours to tell which way the picture turned.
 */
#include "core/util/Image+LaunchImage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fnd/Bundle.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Screen.h"
#include "QuillorBuildPaths.h"

namespace {

// One lookup: the screen class to install as main, the system version to give it, and the file
// name the chosen picture must come from.
struct LaunchCase {
  ui::ScreenClass screen;
  std::string systemVersion;
  std::string expectedFile;
};

// Against the app's own bundle: every screen the app runs on finds a drawn picture.
TEST(LaunchImageTest, PicksThePictureOfTheScreenScaleAndSystem) {
  fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  const std::vector<LaunchCase> cases = {
      {ui::ScreenClass::iPhone6Plus, "10.0", "LaunchImage-800-Portrait-736h@3x.png"},
      {ui::ScreenClass::iPhone5, "7.1", "LaunchImage-700-568h@2x.png"},
      {ui::ScreenClass::iPhone5, "9.3", "LaunchImage-568h@2x.png"},
      {ui::ScreenClass::iPhone4, "8.4", "LaunchImage@2x.png"},
      {ui::ScreenClass::iPhone4, "7.0", "LaunchImage-700@2x.png"},
      {ui::ScreenClass::iPhone6, "9.3", "LaunchImage-800-667h@2x.png"},
      // 667-point screens with system 7 are not in the table.
      {ui::ScreenClass::iPhone6, "7.1", "LaunchImage@2x.png"},
      {ui::ScreenClass::iPad, "9.3", "LaunchImage-Portrait@2x~ipad.png"},
      {ui::ScreenClass::iPad, "7.1", "LaunchImage-700-Portrait@2x~ipad.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expectedFile);
    ui::Screen::setMain(c.screen);
    ui::Screen::main().setSystemVersion(c.systemVersion);
    auto image = launchImage();
    ASSERT_TRUE(image);
    // The descriptor records the path the picture was loaded from; only the file name is compared,
    // so the resource directory's location does not matter.
    EXPECT_EQ(std::filesystem::path(image->descriptor().value("path", "")).filename(), c.expectedFile);
    if (c.expectedFile != "LaunchImage@2x.png" || c.screen == ui::ScreenClass::iPhone4) {
      EXPECT_EQ(image->size(), ui::Screen::main().bounds().size);
    }
  }
}

TEST(LaunchImageTest, KeyReadsLaterSystemsAsEightAndUnknownKeysFallBack) {
  // 10.2 reads as 8 and portrait gives p; 7.1.2 keeps its major 7 and landscape gives l.
  EXPECT_EQ(launchImageKey(736, 414, 3, "10.2", false), "736,414,3,8,p");
  EXPECT_EQ(launchImageKey(1024, 768, 2, "7.1.2", true), "1024,768,2,7,l");
  EXPECT_EQ(launchImageName("736,414,3,8,l"), "LaunchImage-800-Landscape-736h@3x.png");
  // Neither key is in the table, so both fall back to LaunchImage.
  EXPECT_EQ(launchImageName("667,375,3,8,p"), "LaunchImage");
  EXPECT_EQ(launchImageName("1366,1024,2,8,p"), "LaunchImage");
}

TEST(LaunchImageTest, RotateTurnsAQuarterAndKeepsThePictureInView) {
  // Two points wide, one high: red on the left, blue on the right.
  gfx::Context context({2, 1}, 1);
  context.setFillColor(gfx::Color::rgb(255, 0, 0));
  context.fillRect({0, 0, 1, 1});
  context.setFillColor(gfx::Color::rgb(0, 0, 255));
  context.fillRect({1, 0, 1, 1});
  std::shared_ptr<const gfx::Image> picture = context.takeImage();

  // Orientation 3 turns clockwise: the red left pixel ends on top of a 1 × 2 picture.
  auto clockwise = rotate(picture, 3);
  ASSERT_TRUE(clockwise);
  EXPECT_EQ(clockwise->size(), (gfx::Size{1, 2}));
  EXPECT_EQ(clockwise->pixelColor(0, 0), gfx::Color::rgb(255, 0, 0));
  EXPECT_EQ(clockwise->pixelColor(0, 1), gfx::Color::rgb(0, 0, 255));

  // Orientation 2 turns the other way, so the blue right pixel ends on top.
  auto counterClockwise = rotate(picture, 2);
  EXPECT_EQ(counterClockwise->size(), (gfx::Size{1, 2}));
  EXPECT_EQ(counterClockwise->pixelColor(0, 0), gfx::Color::rgb(0, 0, 255));
  EXPECT_EQ(counterClockwise->pixelColor(0, 1), gfx::Color::rgb(255, 0, 0));

  // Any other value gives an unturned copy.
  auto unturned = rotate(picture, 1);
  EXPECT_EQ(unturned->size(), (gfx::Size{2, 1}));
  EXPECT_EQ(unturned->pixelColor(0, 0), gfx::Color::rgb(255, 0, 0));
}

}  // namespace
