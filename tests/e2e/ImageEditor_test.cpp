// The image editor over an edit record of a photo in a folder, presented from a test screen
// and driven as the simulator drives the app: enhance, crop by a corner handle, a quarter
// turn, done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "QuillorBuildPaths.h"
#include "fnd-testing/KeptFolder.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "fnd-testing/TemporaryFolder.h"
#include "gfx/AttributedString.h"
#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextAttributes.h"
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

// A 1080 × 1440 photo of a homework page: ruled lines, rows of writing, a dark box and a
// ringed disc, lit unevenly (bright at the top left, 0.6 of that at the bottom right) and
// with sensor grain from a fixed seed. The enhancement evens the light out, so the lines,
// the writing and the rings must stay visible after it while flat areas go white.
std::shared_ptr<gfx::Image> editorE2ePhoto() {
  constexpr int kWidth = 1080, kHeight = 1440;
  gfx::Context context({kWidth, kHeight}, 1, true);
  context.setFillColor(gfx::Color::rgb(250, 246, 236));
  context.fillRect({0, 0, kWidth, kHeight});
  // Ruled lines 3 pixels thick, 48 apart, the first at y 60.
  context.setFillColor(gfx::Color::rgb(140, 165, 205));
  for (int y = 60; y < kHeight; y += 48) context.fillRect({0, double(y), kWidth, 3});
  const gfx::TextAttributes ink{gfx::Font::systemFont(56), gfx::Color::rgb(30, 35, 60), std::nullopt};
  const struct {
    const char* text;
    gfx::Point at;
  } rows[] = {{"三年级二班 数学练习", {80, 100}},      {"姓名：小明  日期：12月14日", {80, 196}},
              {"1. 36 + 47 = 83", {60, 772}},         {"2. 52 − 19 = 33", {60, 868}},
              {"3. 画出圆和长方形", {60, 964}},        {"家长签字：王芳", {60, 1300}}};
  for (const auto& row : rows) context.drawText(gfx::AttributedString(row.text, ink), row.at);
  context.setFillColor(gfx::Color::rgb(40, 60, 120));
  context.fillRect({200, 300, 500, 400});
  context.setFillColor(gfx::Color::rgb(200, 60, 40));
  context.fillEllipse({600, 900, 300, 300});
  context.setStrokeColor(gfx::Color::rgb(140, 30, 20));
  context.setLineWidth(4);
  for (double r = 20; r < 150; r += 24) context.strokeEllipse({750 - r, 1050 - r, 2 * r, 2 * r});
  const auto drawn = std::move(context).takeImage();

  std::mt19937 grain(29);
  std::vector<std::uint32_t> words(std::size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double light = 1.0 - 0.2 * (double(x) / kWidth + double(y) / kHeight);
      const std::uint32_t word = drawn->argbPixels()[std::size_t(y) * kWidth + x];
      const std::uint32_t noise = grain();
      std::uint32_t out = 0xFF000000u;
      for (int shift : {16, 8, 0}) {
        const int channel = int(std::lround(double((word >> shift) & 0xFF) * light)) +
                            int((noise >> shift) % 9) - 4;
        out |= std::uint32_t(std::clamp(channel, 0, 255)) << shift;
      }
      words[std::size_t(y) * kWidth + x] = out;
    }
  }
  return gfx::Image::fromPixels(kWidth, kHeight, 1, std::move(words));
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
      EXPECT_FALSE(record->tryUpdateEditStatus());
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
  qltest::KeptFolder shots_{fs::path(QUILLOR_TEST_BINARY_DIR) / "sim-runs" / "ImageEditor"};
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
  ASSERT_FALSE(driver.screenshot(shot("enhanced.png")));
  EXPECT_EQ(record_->fileName(), "p.jpg-E_1");
  EXPECT_EQ(filesOnDisk(), Names{"p.jpg"});
  auto enhanced = record_->processImage();
  ASSERT_NE(enhanced, original);
  ASSERT_EQ(enhanced->pixelWidth(), 1080);
  // Inside the dark box, far from its edges, the box is its own neighbourhood: lifted to white.
  EXPECT_NE(enhanced->pixelColor(450, 500), original->pixelColor(450, 500));
  EXPECT_GT(enhanced->pixelColor(450, 500).b, 0.9);
  // Fine detail keeps its contrast: far from the box, a ruled line (red 140 of the paper's 250,
  // 3 rows in 48) comes out at about 140 / (250 × 45/48 + 140 × 3/48) = 0.58 of white, while the
  // paper between two lines, a little brighter than its neighbourhood, is white.
  EXPECT_LT(enhanced->pixelColor(1000, 493).r, 0.75);
  EXPECT_GT(enhanced->pixelColor(1000, 516).r, 0.95);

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
  ASSERT_FALSE(driver.screenshot(shot("rotate.png")));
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
