#include "media/SimImageEditorVC.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "media/PixClippingPanel.h"
#include "media/PixClippingTool.h"
#include "media/PixRotatePanel.h"
#include "media/PixRotateTool.h"
#include "media/SimImageEditModel.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Each pixel tells where it was: green = x, blue = y.
std::shared_ptr<gfx::Image> editorPositionPicture(int w, int h) {
  std::vector<std::uint32_t> words;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) words.push_back(0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
  }
  return gfx::Image::fromPixels(w, h, 1, std::move(words));
}

class SimImageEditorVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    model->setFileDir("/nonexistent");
    model->setFileName("p.jpg");
    model->setOrignalImage(picture);
    model->setProcessImage(picture);
    editor->setFinishEdit([this](SimImageEditorVC&, bool done) { finishes.push_back(done); });
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    clock.advance(1s);
  }
  std::string rightTitle() {
    auto item = editor->navigationItem()->rightBarButtonItem();
    return item ? std::static_pointer_cast<ui::Button>(item->customView())->currentTitle() : "";
  }
  void tapBarItem(bool right) {
    auto item = right ? editor->navigationItem()->rightBarButtonItem() : editor->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(item);
    ui::TouchDriver::tap(*item->customView());
  }

  fnd::ManualClock& clock = fnd::useManualClock();
  std::shared_ptr<gfx::Image> picture = editorPositionPicture(300, 200);
  std::shared_ptr<SimImageEditModel> model = std::make_shared<SimImageEditModel>();
  std::shared_ptr<SimImageEditorVC> editor = std::make_shared<SimImageEditorVC>(model);
  std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(editor);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::vector<bool> finishes;
};

TEST_F(SimImageEditorVCTest, BrowsingShowsTheMenuAndEditingSlidesItAway) {
  // The view is 375 × 603 below the bar: the area 543 high, the menu at its foot.
  EXPECT_EQ(editor->title(), "编辑");
  EXPECT_EQ(editor->UMengAnalyticsTitle(), "图片编辑");
  EXPECT_EQ(editor->scrollView()->frame(), gfx::Rect(0, 5, 375, 543));
  EXPECT_EQ(editor->menuView()->frame(), gfx::Rect(0, 553, 375, 50));
  // Fitted: zoom min(375 / 300, 543 / 200) = 1.25, centred down the area.
  EXPECT_DOUBLE_EQ(editor->zoomScale(), 1.25);
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(0, 146.5, 375, 250));
  EXPECT_EQ(rightTitle(), "完成");
  // m = 375 / 16, b = (187.5 − 2m) / 2.
  EXPECT_EQ(editor->menuButton(10)->frame(), gfx::Rect(23.4375, 0, 70.3125, 50));
  EXPECT_EQ(editor->menuButton(13)->frame(), gfx::Rect(281.25, 0, 70.3125, 50));
  EXPECT_TRUE(editor->menuButton(10)->isSelected());
  EXPECT_FALSE(editor->menuButton(10)->isUserInteractionEnabled());
  EXPECT_TRUE(editor->menuButton(11)->isUserInteractionEnabled());

  ui::TouchDriver::tap(*editor->menuButton(12));
  clock.advance(1s);
  auto crop = std::dynamic_pointer_cast<PixClippingTool>(editor->currentTool());
  ASSERT_TRUE(crop);
  EXPECT_EQ(rightTitle(), "应用");
  EXPECT_EQ(editor->menuView()->frame(), gfx::Rect(0, 603, 375, 50));
  // Zoom 0.95 × 1.25 = 1.1875: 356.25 × 237.5, centred.
  EXPECT_DOUBLE_EQ(editor->zoomScale(), 1.1875);
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(9.375, 152.75, 356.25, 237.5));
  EXPECT_EQ(crop->gridView()->frame(), editor->imageView()->frame());
  // A second tool does not start while one is current.
  ui::TouchDriver::tap(*editor->menuButton(13));
  EXPECT_EQ(editor->currentTool(), crop);

  crop->gridView()->setClippingRect(gfx::Rect(0, 0, 178.125, 118.75));
  tapBarItem(true);
  clock.advance(1s);
  EXPECT_EQ(editor->currentTool(), nullptr);
  EXPECT_EQ(model->fileName(), "p.jpg-E_2");
  ASSERT_EQ(model->processImage()->pixelWidth(), 150);
  EXPECT_EQ(model->processImage()->pixelHeight(), 100);
  EXPECT_EQ(editor->imageView()->image(), model->processImage());
  EXPECT_EQ(rightTitle(), "完成");
  EXPECT_EQ(editor->menuView()->frame(), gfx::Rect(0, 553, 375, 50));
  // Refitted: min(375 / 150, 543 / 100) = 2.5.
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(0, 146.5, 375, 250));
  EXPECT_EQ(crop->gridView()->superview(), nullptr);
  EXPECT_TRUE(editor->view()->isUserInteractionEnabled());
}

TEST_F(SimImageEditorVCTest, EnhanceLocksItsButtonUntilTheOriginalIsBack) {
  auto flat = gfx::Image::filled(300, 200, 1, gfx::Color::rgb(100, 100, 100));
  model->setOrignalImage(flat);
  model->setProcessImage(flat);
  editor->restoreImageView();
  clock.advance(1s);

  ui::TouchDriver::tap(*editor->menuButton(11));
  clock.advance(1s);
  EXPECT_EQ(model->fileName(), "p.jpg-E_1");
  auto enhanced = model->processImage();
  ASSERT_TRUE(enhanced);
  // A flat picture is its own neighbourhood: divided by itself, white.
  EXPECT_EQ(enhanced->argbPixels()[0], 0xFFFFFFFFu);
  EXPECT_EQ(enhanced->argbPixels()[300 * 100 + 150], 0xFFFFFFFFu);
  EXPECT_TRUE(editor->menuButton(11)->isSelected());
  EXPECT_FALSE(editor->menuButton(11)->isUserInteractionEnabled());
  ui::TouchDriver::tap(*editor->menuButton(11));
  clock.advance(1s);
  EXPECT_EQ(model->processImage(), enhanced);

  ui::TouchDriver::tap(*editor->menuButton(10));
  clock.advance(1s);
  EXPECT_EQ(model->fileName(), "p.jpg");
  EXPECT_EQ(model->processImage(), flat);
  EXPECT_EQ(editor->imageView()->image(), flat);
  EXPECT_TRUE(editor->menuButton(10)->isSelected());
  EXPECT_FALSE(editor->menuButton(11)->isSelected());
  EXPECT_TRUE(editor->menuButton(11)->isUserInteractionEnabled());
}

TEST_F(SimImageEditorVCTest, CancelDuringAToolLeavesAtOnceKeepingWhatWasApplied) {
  ui::TouchDriver::tap(*editor->menuButton(11));
  clock.advance(1s);
  ui::TouchDriver::tap(*editor->menuButton(13));
  clock.advance(1s);
  ASSERT_TRUE(std::dynamic_pointer_cast<PixRotateTool>(editor->currentTool()));
  tapBarItem(false);
  EXPECT_EQ(finishes, std::vector<bool>{false});
  EXPECT_EQ(model->fileName(), "p.jpg-E_1");
  EXPECT_FALSE(editor->hasFinishEdit());
  editor->finishEditVC();
  EXPECT_EQ(finishes, std::vector<bool>{false});
}

TEST_F(SimImageEditorVCTest, DoneReportsOnce) {
  tapBarItem(true);
  editor->finishEditVC();
  EXPECT_EQ(finishes, std::vector<bool>{true});
}

TEST_F(SimImageEditorVCTest, TheCropIsTakenBackThroughTheZoom) {
  editor->clickMenuBtn(12);
  clock.advance(1s);
  auto crop = std::dynamic_pointer_cast<PixClippingTool>(editor->currentTool());
  ASSERT_TRUE(crop);
  editor->setMinimumZoomScale(0.5);
  editor->setZoomScale(0.5, false);
  crop->gridView()->setClippingRect(gfx::Rect(10, 20, 100, 50));
  std::shared_ptr<const gfx::Image> part;
  crop->executeWithCompletionBlock([&](std::shared_ptr<const gfx::Image> image, fnd::OptionalError error, fnd::Json) {
    EXPECT_FALSE(error);
    part = image;
  });
  ASSERT_TRUE(part);
  EXPECT_EQ(part->pixelWidth(), 200);
  EXPECT_EQ(part->pixelHeight(), 100);
  EXPECT_EQ(part->argbPixels()[0], 0xFF001428u);  // (20, 40)
}

TEST_F(SimImageEditorVCTest, TheRotateToolTurnsLiveAppliesOffTheMainThreadAndRestores) {
  ui::TouchDriver::tap(*editor->menuButton(13));
  clock.advance(1s);
  auto rotate = std::dynamic_pointer_cast<PixRotateTool>(editor->currentTool());
  ASSERT_TRUE(rotate);
  // The bar covers where the menu was.
  EXPECT_EQ(rotate->barView()->frame(), gfx::Rect(0, 553, 375, 50));
  EXPECT_EQ(rotate->rotateSlider()->frame(), gfx::Rect(70, 5, 295, 30));
  ui::TouchDriver::tap(*rotate->rotateButton());
  EXPECT_FLOAT_EQ(rotate->rotateSlider()->value(), 0.5f);
  clock.advance(1s);
  // A quarter turn of 356.25 × 237.5 fitted into 375 × 543: 0.95 × min(375 / 237.5, 543 / 356.25).
  const gfx::Rect turned = editor->imageView()->frame();
  EXPECT_NEAR(turned.width(), 237.5 * 0.95 * 543 / 356.25, 1e-9);
  EXPECT_NEAR(turned.height(), 543 * 0.95, 1e-9);
  EXPECT_EQ(rotate->gridView()->gridRect(), turned);
  EXPECT_FALSE(rotate->gridView()->isHidden());

  tapBarItem(true);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return editor->currentTool() == nullptr; }, 30s));
  EXPECT_EQ(model->fileName(), "p.jpg-E_2");
  ASSERT_EQ(model->processImage()->pixelWidth(), 200);
  EXPECT_EQ(model->processImage()->pixelHeight(), 300);
  // Turned clockwise: the old bottom-left corner (0, 199) is now the top-left.
  EXPECT_EQ(model->processImage()->argbPixels()[0], 0xFF0000C7u);
  EXPECT_TRUE(editor->imageView()->layer()->transform().isIdentity());
  EXPECT_EQ(rotate->barView()->superview(), nullptr);
}

}  // namespace
