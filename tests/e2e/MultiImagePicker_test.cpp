// The kit's multi-image picker over a photo library of twelve pictures in two albums,
// opened from a test screen and driven as the simulator drives the app: three check marks,
// "完成(3)" and the pictures handed back; then the camera, which this device lacks.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"
#include "fnd-testing/KeptFolder.h"
#include "fnd/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/QLNavigationController.h"
#include "media/SimImagePickerKit.h"
#include "tests/support/PhotoFolder.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/ImagePickerController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A 600 × 400 photo: sky over a hill in the colours of its number, with a sun.
void pickerE2ePhoto(const fs::path& file, int number) {
  gfx::Context context({600, 400}, 1, true);
  const double hue = (number % 12) / 12.0;
  context.setFillColor(gfx::Color::hsb(hue, 0.25, 0.95));
  context.fillRect({0, 0, 600, 400});
  context.setFillColor(gfx::Color::hsb(hue, 0.7, 0.6));
  context.fillEllipse({-100, 220, 800, 400});
  context.setFillColor(gfx::Color::rgb(250, 200, 60));
  context.fillEllipse({420 - number * 20.0, 60, 90, 90});
  std::ofstream(file, std::ios::binary) << std::move(context).takeImage()->encodeJPEG(0.85);
}

class PickerE2eApp : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(ui::Application&, const fnd::Json&) override {
    window_ = std::make_shared<ui::Window>();
    screen = std::make_shared<ui::ViewController>();
    // The app's own navigation gives every bar, the picker's too, the app's look.
    window_->setRootViewController(std::make_shared<QLNavigationController>(screen));
    window_->makeKeyAndVisible();
    screen->view()->setBackgroundColor(gfx::Color::whiteColor());
    return true;
  }
  std::shared_ptr<ui::ViewController> screen;

 private:
  std::shared_ptr<ui::Window> window_;
};

class MultiImagePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Options options;
    options.freshHome = true;
    std::string error;
    session_ = sim::Session::start(options, error);
    ASSERT_TRUE(session_) << error;
    // Eight in "相机胶卷", four in the album "春游".
    const fs::path library = ui::ImagePickerController::photoFolder();
    fs::create_directories(library / "春游");
    for (int i = 1; i <= 12; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "IMG_%02d.jpg", i);
      pickerE2ePhoto(i <= 8 ? library / name : library / "春游" / name, i);
    }
    app_ = std::make_shared<PickerE2eApp>();
    session_->launch(app_);
  }
  std::string shot(const std::string& name) const { return (shots_ / name).string(); }

  std::shared_ptr<PickerE2eApp> app_;
  std::unique_ptr<sim::Session> session_;
  // Kept after the run for a person to look at.
  qltest::KeptFolder shots_{fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "MultiImagePicker"};
};

TEST_F(MultiImagePickerTest, ThreePicturesCheckedAreHandedBackAndTheCameraIsMissing) {
  auto& driver = session_->driver();
  std::vector<std::size_t> picked;
  int calls = 0;
  {
    auto kit = SimImagePickerKit::instance();
    kit->setPickerType(2);
    kit->setMaxPicCount(9);
    kit->setFinishPickerWithImages([&](const SimImagePickerKit::Images& images) {
      ++calls;
      if (images) {
        for (const auto& image : *images) picked.push_back(static_cast<std::size_t>(image->pixelWidth()));
      }
    });
    kit->showImagePickerInVC(app_->screen);
  }
  ASSERT_FALSE(driver.waitFor("相机胶卷", 30s));
  driver.advance(1s);
  for (const char* text : {"照片", "取消", "预览", "完成"}) EXPECT_FALSE(driver.expect(text)) << text;
  // The first row under the 64-pt bars: squares of 91.25 from x 2, 95.25 and 188.5, each
  // check mark over the square's upper right quarter, centred 71.25 in and 20 down.
  for (gfx::Point check : {gfx::Point{73.25, 86}, gfx::Point{166.5, 86}, gfx::Point{259.75, 86}}) {
    driver.tapAt(check);
    driver.advance(500ms);
  }
  EXPECT_FALSE(driver.expect("完成(3)"));
  ASSERT_FALSE(driver.screenshot(shot("grid.png")));
  ASSERT_FALSE(driver.tap("完成(3)"));
  driver.advance(1s);
  EXPECT_EQ(calls, 1);
  // Full-screen pictures: 600 × 400 fits the 750-pixel-wide screen as it is.
  EXPECT_EQ(picked, (std::vector<std::size_t>{600, 600, 600}));
  EXPECT_TRUE(driver.expect("完成(3)")) << "the picker has gone";

  auto camera = SimImagePickerKit::instance();
  camera->setPickerType(0);
  camera->setFinishPickerWithImages([&](const SimImagePickerKit::Images&) { ++calls; });
  camera->showImagePickerInVC(app_->screen);
  driver.advance(1s);
  EXPECT_FALSE(driver.expect("该设备没有摄像头"));
  ASSERT_FALSE(driver.screenshot(shot("camera.png")));
  ASSERT_FALSE(driver.tap("确认"));
  driver.advance(1s);
  EXPECT_EQ(calls, 1);
}

TEST_F(MultiImagePickerTest, TheAlbumListLeadsToTheSecondAlbum) {
  auto& driver = session_->driver();
  auto kit = SimImagePickerKit::instance();
  kit->setPickerType(2);
  kit->showImagePickerInVC(app_->screen);
  ASSERT_FALSE(driver.waitFor("相机胶卷", 30s));
  driver.advance(1s);
  ASSERT_FALSE(driver.tap("照片"));
  driver.advance(1s);
  EXPECT_FALSE(driver.expect("(8)"));
  EXPECT_FALSE(driver.expect("(4)"));
  ASSERT_FALSE(driver.screenshot(shot("albums.png")));
  ASSERT_FALSE(driver.tap("春游"));
  driver.advance(1s);
  EXPECT_FALSE(driver.expect("春游"));
  ASSERT_FALSE(driver.screenshot(shot("album2.png")));
}

}  // namespace
