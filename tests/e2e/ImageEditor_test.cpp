// The image editor over an edit record of a photo in a folder, presented from a test screen
// and driven as the simulator drives the app: enhance, crop by a corner handle, a quarter
// turn, done.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "QuillorBuildPaths.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "fnd-testing/TemporaryFolder.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/QLNavigationController.h"
#include "media/SimImageEditModel.h"
#include "media/SimImageEditorVC.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A 1080 × 1440 photo: a lit page (brighter at the top left) with a dark box and a disc.
std::shared_ptr<gfx::Image> editorE2ePhoto() {
  gfx::Context context({1080, 1440}, 1, true);
  for (int band = 0; band < 36; ++band) {
    const double light = 250 - band * 3;
    context.setFillColor(gfx::Color::rgb(light, light - 10, light - 25));
    context.fillRect({0, band * 40.0, 1080, 40});
  }
  context.setFillColor(gfx::Color::rgb(40, 60, 120));
  context.fillRect({200, 300, 500, 400});
  context.setFillColor(gfx::Color::rgb(200, 60, 40));
  context.fillEllipse({600, 900, 300, 300});
  return std::move(context).takeImage();
}

// The picture browser's part: presents the editor in the app's drag-back navigation and, when it is
// left with "完成", keeps the edited picture under the record's name and the original beside it.
class EditorE2eScreen : public ui::ViewController {
 public:
  EditorE2eScreen(std::shared_ptr<SimImageEditModel> record, std::vector<bool>& reports)
      : record_(std::move(record)), reports_(reports) {}

  void viewDidLoad() override { view()->setBackgroundColor(gfx::Color::whiteColor()); }

  void openEditor() {
    auto editor = std::make_shared<SimImageEditorVC>(record_);
    auto record = record_;
    auto& reports = reports_;
    editor->setFinishEdit([record, &reports](SimImageEditorVC&, bool done) {
      reports.push_back(done);
      if (!done) return;
      const std::string bytes = record->processImage()->encodeJPEG(1.0);
      std::ofstream(fs::path(record->fileDir()) / record->fileName(), std::ios::binary) << bytes;
      record->tryUpdateEditStatus();
    });
    presentViewController(std::make_shared<QLNavigationController>(editor), false);
  }

 private:
  std::shared_ptr<SimImageEditModel> record_;
  std::vector<bool>& reports_;
};

class EditorE2eApp : public ui::ApplicationDelegate {
 public:
  EditorE2eApp(std::shared_ptr<SimImageEditModel> record, std::vector<bool>& reports)
      : record_(std::move(record)), reports_(reports) {}
  bool didFinishLaunching(ui::Application&, const fnd::Json&) override {
    window_ = std::make_shared<ui::Window>();
    screen = std::make_shared<EditorE2eScreen>(record_, reports_);
    window_->setRootViewController(screen);
    window_->makeKeyAndVisible();
    return true;
  }
  std::shared_ptr<EditorE2eScreen> screen;

 private:
  std::shared_ptr<SimImageEditModel> record_;
  std::vector<bool>& reports_;
  std::shared_ptr<ui::Window> window_;
};

class ImageEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(shots_);
    photo_ = editorE2ePhoto();
    std::ofstream(folder_ / "p.jpg", std::ios::binary) << photo_->encodeJPEG(0.9);
    auto stored = gfx::Image::decodeFile((folder_ / "p.jpg").string(), 1);
    ASSERT_TRUE(stored);
    record_->setFileDir(folder_.path().string());
    record_->setFileName("p.jpg");
    record_->setOrignalImage(stored);
    record_->setProcessImage(stored);
    sim::Options options;
    options.freshHome = true;
    std::string error;
    session_ = sim::Session::start(options, error);
    ASSERT_TRUE(session_) << error;
    app_ = std::make_shared<EditorE2eApp>(record_, reports_);
    session_->launch(app_);
    app_->screen->openEditor();
  }
  std::vector<std::string> filesOnDisk() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string shot(const std::string& name) const { return (shots_ / name).string(); }

  qltest::TemporaryFolder folder_;
  std::shared_ptr<gfx::Image> photo_;
  std::shared_ptr<SimImageEditModel> record_ = std::make_shared<SimImageEditModel>();
  std::vector<bool> reports_;
  std::shared_ptr<EditorE2eApp> app_;
  std::unique_ptr<sim::Session> session_;
  // Kept after the run for a person to look at.
  fs::path shots_ = fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "ImageEditor";
};

TEST_F(ImageEditorTest, EnhanceCropTurnAndDone) {
  auto& driver = session_->driver();
  using Names = std::vector<std::string>;
  driver.advance(1s);
  ASSERT_FALSE(driver.screenshot(shot("editor.png")));
  for (const char* text : {"编辑", "原图", "增强", "裁剪", "旋转", "取消", "完成"}) EXPECT_FALSE(driver.expect(text)) << text;
  const auto original = record_->processImage();

  ASSERT_FALSE(driver.tap("增强"));
  driver.advance(1s);
  EXPECT_EQ(record_->fileName(), "p.jpg-E_1");
  EXPECT_EQ(filesOnDisk(), Names{"p.jpg"});
  auto enhanced = record_->processImage();
  ASSERT_NE(enhanced, original);
  ASSERT_EQ(enhanced->pixelWidth(), 1080);
  // Inside the dark box, far from its edges, the box is its own neighbourhood: lifted to white.
  EXPECT_NE(enhanced->pixelColor(450, 500), original->pixelColor(450, 500));
  EXPECT_GT(enhanced->pixelColor(450, 500).b, 0.9);

  ASSERT_FALSE(driver.tap("裁剪"));
  driver.advance(1s);
  EXPECT_FALSE(driver.expect("应用"));
  // The photo fits at 375 / 1080; the crop holds it at 0.95 of that: 356.25 × 475 from
  // (9.375, 34) of the area, which starts 5 below the bar (64): the top-left handle at (9.4, 103).
  driver.drag({10, 104}, {110, 204}, 500ms);
  driver.advance(1s);
  ASSERT_FALSE(driver.screenshot(shot("crop.png")));
  ASSERT_FALSE(driver.tap("应用"));
  driver.advance(1s);
  EXPECT_EQ(record_->fileName(), "p.jpg-E_3");
  EXPECT_EQ(filesOnDisk(), Names{"p.jpg"});
  auto cropped = record_->processImage();
  // A hundred points in from the corner at zoom 0.33: about 300 pixels off each side of the corner.
  EXPECT_LT(cropped->pixelWidth(), 800);
  EXPECT_GT(cropped->pixelWidth(), 760);
  EXPECT_LT(cropped->pixelHeight(), 1160);
  EXPECT_GT(cropped->pixelHeight(), 1120);
  const int croppedWidth = cropped->pixelWidth();
  const int croppedHeight = cropped->pixelHeight();

  ASSERT_FALSE(driver.tap("旋转"));
  driver.advance(1s);
  EXPECT_FALSE(driver.expect("180˚"));
  // The quarter-turn button: 50 × 50 at the left of the bar over the menu (617 to 667).
  driver.tapAt({35, 642});
  driver.advance(1s);
  ASSERT_FALSE(driver.tap("应用"));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return record_->processImage() != cropped; }, 30s));
  driver.advance(1s);
  EXPECT_EQ(record_->fileName(), "p.jpg-E_3");
  EXPECT_EQ(record_->processImage()->pixelWidth(), croppedHeight);
  EXPECT_EQ(record_->processImage()->pixelHeight(), croppedWidth);
  EXPECT_FALSE(driver.expect("完成"));
  ASSERT_FALSE(driver.screenshot(shot("rotated.png")));

  ASSERT_FALSE(driver.tap("完成"));
  driver.advance(1s);
  EXPECT_EQ(reports_, std::vector<bool>{true});
  EXPECT_EQ(filesOnDisk(), (Names{"p.jpg", "p.jpg-E_3"}));
}

}  // namespace
