/*
 * Tests of movie thumbnails against two short clips that ffmpeg makes in a temporary folder: a
 * plain one and a copy tagged with a 90-degree rotation. Each test runs with a scale-2 main screen
 * and with local video files allowed. They check scaling, turning upright, refusal of what the
 * player may not open, the picture pixel limit, and that the asynchronous call answers on the main
 * run loop. The tests need an ffmpeg executable on the path.
 */
#include "videoplayer/MovieThumbnail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "gfx/Image.h"
#include "ui/Screen.h"

namespace videoplayer {
namespace {

using namespace std::chrono_literals;

class MovieThumbnailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Point sizes are doubled in pixels below: 100 points ask for up to 200 pixels.
    ui::Screen::setMain(ui::ScreenClass::iPhone6);  // scale 2
    fnd::Settings settings;
    settings.allowLocalVideoFiles = true;
    fnd::Settings::override(settings);
    // 320 × 240, its top-left quarter white; the turned copy asks to be shown a quarter turn
    // counter-clockwise (its white quarter then lies bottom-left).
    run("-f lavfi -i \"color=c=black:s=320x240:d=1,drawbox=x=0:y=0:w=160:h=120:color=white:t=fill\""
        " -c:v mpeg4 -q:v 2 " + plain);
    // The stream is copied, not re-encoded, so only the rotation tag differs between the two
    // files.
    run("-i " + plain + " -c copy -metadata:s:v:0 rotate=90 " + turned);
  }
  static void run(const std::string& arguments) {
    std::string command = "ffmpeg -nostdin -v error -y " + arguments;
    // A non-zero exit status from ffmpeg fails the test and prints the command that failed.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static bool isWhite(const gfx::Image& image, int x, int y) { return image.pixelColor(x, y).r > 0.8; }

  qltest::TemporaryFolder folder;
  std::string plain = (folder / "plain.mp4").string();
  std::string turned = (folder / "turned.mp4").string();
};

TEST_F(MovieThumbnailTest, TheFirstFrameIsScaledToFitAndTurnedUpright) {
  // A 320 × 240 picture fits 200 × 200 pixels at scale 200/320 = 0.625, which gives 200 × 150
  // pixels, or 100 × 75 points.
  auto image = movieThumbnail("file:" + plain, {100, 100}, 5);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 200);
  EXPECT_EQ(image->pixelHeight(), 150);
  EXPECT_EQ(image->size(), (gfx::Size{100, 75}));
  EXPECT_TRUE(isWhite(*image, 20, 20));
  EXPECT_FALSE(isWhite(*image, 180, 20));

  // Turned upright, the picture is 240 × 320. The box is 120 × 200 pixels, so the scale is
  // min(120/240, 200/320) = 0.5, which gives 120 × 160 pixels.
  image = movieThumbnail("file:" + turned, {60, 100}, 5);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 120);
  EXPECT_EQ(image->pixelHeight(), 160);
  // The white quarter now lies bottom-left: x < 60, y >= 80.
  EXPECT_TRUE(isWhite(*image, 20, 140));
  EXPECT_FALSE(isWhite(*image, 20, 20));
  EXPECT_FALSE(isWhite(*image, 100, 20));
}

TEST_F(MovieThumbnailTest, WhatThePlayerMayNotOpenGivesNoPicture) {
  EXPECT_FALSE(movieThumbnail("file:" + (folder / "missing.mp4").string(), {100, 100}, 5));
  // Only the file scheme is accepted here: the same file through the concat scheme gives nothing.
  EXPECT_FALSE(movieThumbnail("concat:" + plain, {100, 100}, 5));
  fnd::Settings::override(fnd::Settings{});
  // With default settings the same local file is refused.
  EXPECT_FALSE(movieThumbnail("file:" + plain, {100, 100}, 5));
}

// 320 × 240 is 76,800 pixels: a limit of exactly that gives the picture, one pixel less none.
TEST_F(MovieThumbnailTest, AMovieWhosePicturesAreAboveThePixelLimitGivesNoPicture) {
  fnd::Settings settings;
  settings.allowLocalVideoFiles = true;
  settings.maxPicturePixels = 76800;
  fnd::Settings::override(settings);
  auto image = movieThumbnail("file:" + plain, {100, 100}, 5);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 200);
  settings.maxPicturePixels = 76799;
  fnd::Settings::override(settings);
  EXPECT_FALSE(movieThumbnail("file:" + plain, {100, 100}, 5));
}

TEST_F(MovieThumbnailTest, TheAsynchronousOneAnswersOnTheMainQueue) {
  std::shared_ptr<gfx::Image> image;
  bool onMain = false;
  movieThumbnailAsync("file:" + plain, {100, 100}, 5, [&](std::shared_ptr<gfx::Image> picture) {
    onMain = fnd::RunLoop::main().isCurrent();
    image = std::move(picture);
  });
  // The main loop runs until the callback has set the image, or for at most 20 seconds.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return image != nullptr; }, 20s));
  EXPECT_TRUE(onMain);
  EXPECT_EQ(image->pixelWidth(), 200);
}

}  // namespace
}  // namespace videoplayer
