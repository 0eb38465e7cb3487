/*
 * Drives the image editor controller inside a navigation controller and window on a simulated
 * 375-wide screen, with a manual clock advanced a second after each step so animations finish.
 * Each test taps menu buttons or bar items through the touch driver, then checks frames, zoom, the
 * current tool, the model's file name and processed image, and the finish callback's reports. Test
 * pictures encode each pixel's position, so a pixel read back after a crop or turn shows where it
 * came from. A subclass fixture swaps in a picture larger than the view to exercise pinch and rect
 * zooming.
 */
#include "media/SimImageEditorVC.h"

#include <gtest/gtest.h>

#include <chrono>

#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"
#include "imagefilters/ArgbBuffer.h"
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
    // Packs x shifted left by 8 with y under full alpha: pixel (20, 40) gives 0xFF001428, which
    // the crop-through-zoom test reads back.
    for (int x = 0; x < w; ++x) words.push_back(0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
  }
  return gfx::Image::fromPixels(w, h, 1, std::move(words));
}

// Members are built in declaration order, so the manual clock is installed before any view exists,
// the editor gets the model, and the navigation controller gets the editor.
class SimImageEditorVCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen is set before the window shows, since every expected frame below assumes its
    // 375-point width.
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    model->setFileDir("/nonexistent");
    model->setFileName("p.jpg");
    // The same picture is both original and processed, so the editor starts out browsing an
    // unedited picture.
    model->setOrignalImage(picture);
    model->setProcessImage(picture);
    // Records each finish report's flag; tests compare the whole vector to show that a report came
    // exactly once.
    editor->setFinishEdit([this](SimImageEditorVC&, bool done) { finishes.push_back(done); });
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Lets the window's first layout and any opening animation complete before a test reads
    // frames.
    clock.advance(1s);
  }
  std::string rightTitle() {
    auto item = editor->navigationItem()->rightBarButtonItem();
    // Empty when the bar has no right item, so a missing item shows up as a title mismatch rather
    // than a crash.
    return item ? std::static_pointer_cast<ui::Button>(item->customView())->currentTitle() : "";
  }
  void tapBarItem(bool right) {
    auto item = right ? editor->navigationItem()->rightBarButtonItem() : editor->navigationItem()->leftBarButtonItem();
    // ASSERT inside a void helper ends only this helper; the calling test goes on.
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
  // The scroll area starts 5 below the bar and ends 5 above the 50-high menu: 5 + 543 + 5 + 50 =
  // 603.
  EXPECT_EQ(editor->scrollView()->frame(), gfx::Rect(0, 5, 375, 543));
  EXPECT_EQ(editor->menuView()->frame(), gfx::Rect(0, 553, 375, 50));
  // Fitted: zoom min(375 / 300, 543 / 200) = 1.25, centred down the area.
  EXPECT_DOUBLE_EQ(editor->scrollView()->zoomScale(), 1.25);
  // 300 × 200 at 1.25 is 375 × 250, placed at y = (543 − 250) / 2 = 146.5.
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(0, 146.5, 375, 250));
  EXPECT_EQ(rightTitle(), "完成");
  // m = 375 / 16, b = (187.5 − 2m) / 2.
  EXPECT_EQ(editor->menuButton(10)->frame(), gfx::Rect(23.4375, 0, 70.3125, 50));
  // Button 13 sits a width and a margin in from the right edge: 375 − 23.4375 − 70.3125 = 281.25.
  EXPECT_EQ(editor->menuButton(13)->frame(), gfx::Rect(281.25, 0, 70.3125, 50));
  // While browsing, the original button is selected and locked, and enhance stays tappable.
  EXPECT_TRUE(editor->menuButton(10)->isSelected());
  EXPECT_FALSE(editor->menuButton(10)->isUserInteractionEnabled());
  EXPECT_TRUE(editor->menuButton(11)->isUserInteractionEnabled());

  ui::TouchDriver::tap(*editor->menuButton(12));
  clock.advance(1s);
  auto crop = std::dynamic_pointer_cast<PixClippingTool>(editor->currentTool());
  ASSERT_TRUE(crop);
  EXPECT_EQ(rightTitle(), "应用");
  // Editing moves the menu to y 603, just below the view's foot.
  EXPECT_EQ(editor->menuView()->frame(), gfx::Rect(0, 603, 375, 50));
  // Zoom 0.95 × 1.25 = 1.1875: 356.25 × 237.5, centred.
  EXPECT_DOUBLE_EQ(editor->scrollView()->zoomScale(), 1.1875);
  // x = (375 − 356.25) / 2 = 9.375 and y = (543 − 237.5) / 2 = 152.75.
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(9.375, 152.75, 356.25, 237.5));
  EXPECT_EQ(crop->gridView()->frame(), editor->imageView()->frame());
  // A second tool does not start while one is current.
  ui::TouchDriver::tap(*editor->menuButton(13));
  EXPECT_EQ(editor->currentTool(), crop);

  // Half the grid each way, so at zoom 1.1875 the applied crop comes out as 150 × 100 pixels.
  crop->gridView()->setClippingRect(gfx::Rect(0, 0, 178.125, 118.75));
  tapBarItem(true);
  clock.advance(1s);
  EXPECT_EQ(editor->currentTool(), nullptr);
  // The applied crop gives the model a suffixed file name.
  EXPECT_EQ(model->fileName(), "p.jpg-E_2");
  ASSERT_EQ(model->processImage()->pixelWidth(), 150);
  EXPECT_EQ(model->processImage()->pixelHeight(), 100);
  EXPECT_EQ(editor->imageView()->image(), model->processImage());
  EXPECT_EQ(rightTitle(), "完成");
  EXPECT_EQ(editor->menuView()->frame(), gfx::Rect(0, 553, 375, 50));
  // Refitted: min(375 / 150, 543 / 100) = 2.5.
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(0, 146.5, 375, 250));
  // Once the apply ends, the tool's grid is removed and the view takes touches again.
  EXPECT_EQ(crop->gridView()->superview(), nullptr);
  EXPECT_TRUE(editor->view()->isUserInteractionEnabled());
}

TEST_F(SimImageEditorVCTest, TheBarItemsAreBlackOnTheWhiteBarInBothStates) {
  struct BarItemsCase {
    bool editing;
    const char* left;
    const char* right;
  };
  const gfx::Color black = gfx::Color::rgb(0, 0, 0);
  const gfx::Color pressed = gfx::Color::rgb(202, 202, 202);
  // Both cases run in order on one editor: the browsing case comes first, then the second case
  // taps crop and leaves the editor editing.
  for (const BarItemsCase& c : {BarItemsCase{false, "取消", "完成"}, BarItemsCase{true, "取消", "应用"}}) {
    if (c.editing) {
      ui::TouchDriver::tap(*editor->menuButton(12));
      clock.advance(1s);
    }
    SCOPED_TRACE(c.right);
    for (auto item : {editor->navigationItem()->leftBarButtonItem(), editor->navigationItem()->rightBarButtonItem()}) {
      ASSERT_TRUE(item);
      auto button = std::static_pointer_cast<ui::Button>(item->customView());
      EXPECT_EQ(button->titleColorForState(ui::ControlStateNormal), black) << button->currentTitle();
      EXPECT_EQ(button->titleColorForState(ui::ControlStateHighlighted), pressed) << button->currentTitle();
    }
    EXPECT_EQ(std::static_pointer_cast<ui::Button>(editor->navigationItem()->leftBarButtonItem()->customView())
                  ->currentTitle(),
              c.left);
    EXPECT_EQ(rightTitle(), c.right);
  }
}

TEST_F(SimImageEditorVCTest, EnhanceLocksItsButtonUntilTheOriginalIsBack) {
  // A uniform grey picture makes the enhance result predictable, because every pixel equals its
  // neighbourhood.
  auto flat = gfx::Image::filled(300, 200, 1, gfx::Color::rgb(100, 100, 100));
  model->setOrignalImage(flat);
  model->setProcessImage(flat);
  // Reloads the view from the model so the grey picture is what the editor shows.
  editor->restoreImageView();
  clock.advance(1s);

  ui::TouchDriver::tap(*editor->menuButton(11));
  clock.advance(1s);
  EXPECT_EQ(model->fileName(), "p.jpg-E_1");
  auto enhanced = model->processImage();
  ASSERT_TRUE(enhanced);
  // A flat picture is its own neighbourhood: divided by itself, white.
  EXPECT_EQ(enhanced->argbPixels()[0], 0xFFFFFFFFu);
  // Index 300 × 100 + 150 is pixel (150, 100), the middle of the picture, away from any edge.
  EXPECT_EQ(enhanced->argbPixels()[300 * 100 + 150], 0xFFFFFFFFu);
  EXPECT_TRUE(editor->menuButton(11)->isSelected());
  EXPECT_FALSE(editor->menuButton(11)->isUserInteractionEnabled());
  // A second tap on the locked button produces no new image: the processed pointer is unchanged.
  ui::TouchDriver::tap(*editor->menuButton(11));
  clock.advance(1s);
  EXPECT_EQ(model->processImage(), enhanced);

  // The original button drops the edit: the name, the processed image and the view all return to
  // the grey picture, and enhance unlocks.
  ui::TouchDriver::tap(*editor->menuButton(10));
  clock.advance(1s);
  EXPECT_EQ(model->fileName(), "p.jpg");
  EXPECT_EQ(model->processImage(), flat);
  EXPECT_EQ(editor->imageView()->image(), flat);
  EXPECT_TRUE(editor->menuButton(10)->isSelected());
  EXPECT_FALSE(editor->menuButton(11)->isSelected());
  EXPECT_TRUE(editor->menuButton(11)->isUserInteractionEnabled());
}

TEST_F(SimImageEditorVCTest, TheLargerDetectedSheetIsStraightenedToItsOwnSize) {
  // Two sheets on a dark table: 240 × 160 at (20, 20) and 300 × 220 at (300, 220).
  gfx::Context context({640, 480}, 1, true);
  context.setFillColor(gfx::Color::rgb(40, 40, 40));
  context.fillRect(gfx::Rect(0, 0, 640, 480));
  context.setFillColor(gfx::Color::rgb(230, 230, 230));
  context.fillRect(gfx::Rect(20, 20, 240, 160));
  context.fillRect(gfx::Rect(300, 220, 300, 220));
  const auto photo = std::move(context).takeImage();
  // The detector works on an ARGB buffer made from the photo.
  const auto found = editor->highAccuracyRectangleDetector().detect(imagefilters::ArgbBuffer::fromImage(*photo));
  ASSERT_EQ(found.size(), 2u);
  // Biggest by the detected corners: 300 × 220 beats 240 × 160.
  const auto biggest = SimImageEditorVC::biggestRectangleInRectangles(found);
  ASSERT_TRUE(biggest);
  // The 1.5-pixel tolerance allows for where the detector places an edge.
  EXPECT_NEAR(biggest->topLeft.x, 300, 1.5);
  EXPECT_NEAR(biggest->topLeft.y, 220, 1.5);
  EXPECT_NEAR(biggest->bottomRight.x, 600, 1.5);
  EXPECT_NEAR(biggest->bottomRight.y, 440, 1.5);
  // The output size follows the chosen quadrilateral's own sides, not the photo's 640 × 480.
  const auto straightened = SimImageEditorVC::correctPerspectiveForImage(*photo, *biggest);
  ASSERT_TRUE(straightened);
  EXPECT_NEAR(straightened->pixelWidth(), 300, 1);
  EXPECT_NEAR(straightened->pixelHeight(), 220, 1);
}

TEST_F(SimImageEditorVCTest, CancelDuringAToolLeavesAtOnceKeepingWhatWasApplied) {
  ui::TouchDriver::tap(*editor->menuButton(11));
  clock.advance(1s);
  // Enhance is applied first and rotate then starts, so cancel has to keep the enhanced name.
  ui::TouchDriver::tap(*editor->menuButton(13));
  clock.advance(1s);
  ASSERT_TRUE(std::dynamic_pointer_cast<PixRotateTool>(editor->currentTool()));
  // The left item is cancel: it reports false at once, without waiting for the tool to end.
  tapBarItem(false);
  EXPECT_EQ(finishes, std::vector<bool>{false});
  EXPECT_EQ(model->fileName(), "p.jpg-E_1");
  // The finish block is gone after its report, so the direct call that follows adds nothing.
  EXPECT_FALSE(editor->hasFinishEdit());
  editor->finishEditVC();
  EXPECT_EQ(finishes, std::vector<bool>{false});
}

TEST_F(SimImageEditorVCTest, DoneReportsOnce) {
  // The right item while browsing reports true; the direct call afterwards adds no second entry.
  tapBarItem(true);
  editor->finishEditVC();
  EXPECT_EQ(finishes, std::vector<bool>{true});
}

TEST_F(SimImageEditorVCTest, TheCropIsTakenBackThroughTheZoom) {
  editor->clickMenuBtn(12);
  clock.advance(1s);
  auto crop = std::dynamic_pointer_cast<PixClippingTool>(editor->currentTool());
  ASSERT_TRUE(crop);
  // Lowering the minimum first lets the zoom drop to 0.5, below the tool's held zoom.
  editor->scrollView()->setMinimumZoomScale(0.5);
  editor->scrollView()->setZoomScale(0.5, false);
  // In view points at zoom 0.5, each value is divided by the zoom: pixels (20, 40, 200, 100).
  crop->gridView()->setClippingRect(gfx::Rect(10, 20, 100, 50));
  std::shared_ptr<const gfx::Image> part;
  // The test expects the block to have run by the time execute returns.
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
  // One tap of the turn button moves the slider to 0.5, which the frame checks below treat as a
  // quarter turn.
  ui::TouchDriver::tap(*rotate->rotateButton());
  EXPECT_FLOAT_EQ(rotate->rotateSlider()->value(), 0.5f);
  clock.advance(1s);
  // A quarter turn of 356.25 × 237.5 fitted into 375 × 543: 0.95 × min(375 / 237.5, 543 / 356.25).
  const gfx::Rect turned = editor->imageView()->frame();
  // Turned, the picture is 237.5 wide and 356.25 high; 543 / 356.25 ≈ 1.524 is the smaller ratio,
  // so the height fills 0.95 of 543.
  EXPECT_NEAR(turned.width(), 237.5 * 0.95 * 543 / 356.25, 1e-9);
  EXPECT_NEAR(turned.height(), 543 * 0.95, 1e-9);
  EXPECT_EQ(rotate->gridView()->gridRect(), turned);
  EXPECT_FALSE(rotate->gridView()->isHidden());

  tapBarItem(true);
  // Applying runs off the main thread, so the main run loop is pumped until the tool clears, for
  // up to 30 seconds.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return editor->currentTool() == nullptr; }, 30s));
  EXPECT_EQ(model->fileName(), "p.jpg-E_2");
  // Width and height are swapped from 300 × 200.
  ASSERT_EQ(model->processImage()->pixelWidth(), 200);
  EXPECT_EQ(model->processImage()->pixelHeight(), 300);
  // Turned clockwise: the old bottom-left corner (0, 199) is now the top-left.
  EXPECT_EQ(model->processImage()->argbPixels()[0], 0xFF0000C7u);
  EXPECT_EQ(rotate->barView()->superview(), nullptr);
  // No turn is left on the picture: only the zoom that fits 200 × 300 into 375 × 543,
  // min(375 / 200, 543 / 300) = 1.81, centred across.
  clock.advance(1s);
  // The layer transform holds only the fit scale, with no rotation.
  EXPECT_EQ(editor->imageView()->layer()->transform(), gfx::AffineTransform::scale(1.81, 1.81));
  const gfx::Rect fitted = editor->imageView()->frame();
  // 200 × 1.81 = 362 wide, centred at (375 − 362) / 2 = 6.5; 300 × 1.81 = 543 fills the height.
  EXPECT_NEAR(fitted.x(), 6.5, 1e-9);
  EXPECT_NEAR(fitted.y(), 0, 1e-9);
  EXPECT_NEAR(fitted.width(), 362, 1e-9);
  EXPECT_NEAR(fitted.height(), 543, 1e-9);
}

// A picture larger than the area: 750 × 500 fits at 0.5 and zooms up to 1 / 0.5 = 2.
class SimImageEditorVCZoomTest : public SimImageEditorVCTest {
 protected:
  // After the base setup, swaps in a 750 × 500 picture and reloads the view; 375 / 750 = 0.5 is
  // the smaller ratio, so the fit equals the minimum zoom.
  void SetUp() override {
    SimImageEditorVCTest::SetUp();
    auto large = editorPositionPicture(750, 500);
    model->setOrignalImage(large);
    model->setProcessImage(large);
    editor->restoreImageView();
    clock.advance(1s);
  }
};

TEST_F(SimImageEditorVCZoomTest, APinchZoomsAboutTheFingersWithinTheLimitsAndAToolRefitsIt) {
  auto scroll = editor->scrollView();
  EXPECT_DOUBLE_EQ(scroll->minimumZoomScale(), 0.5);
  EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), 2);
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(0, 146.5, 375, 250));
  // Zoom scales the frame only; the bounds keep the picture's pixel size.
  EXPECT_EQ(editor->imageView()->bounds(), gfx::Rect(0, 0, 750, 500));

  // Each case pinches from `from` to `to` points apart in `steps` moves, then states the resulting
  // zoom, image frame and scroll offset.
  struct Case {
    const char* name;
    double from, to;
    int steps;
    double scale;
    gfx::Rect frame;
    gfx::Point offset;
  } cases[] = {
      // Twice as far apart: zoom 1, the picture 750 × 500, centred down the 543-high area;
      // its middle (375, 250) stays under the fingers at (187.5, 271.5) of the area. Steps
      // of 10 points, so the pinch begins with the fingers even about that point.
      {"apart to twice the distance", 100, 200, 10, 1, {0, 21.5, 750, 500}, {187.5, 0}},
      // Eight times wanted: back to the maximum 2 after the release, 1500 × 1000.
      {"far past the maximum", 50, 400, 35, 2, {0, 0, 1500, 1000}, {562.5, 228.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the fitted zoom with the offset at the origin.
    scroll->setZoomScale(0.5);
    ASSERT_EQ(scroll->contentOffset(), gfx::Point(0, 0));
    // Both cases pinch about the area's middle, (187.5, 271.5), which at zoom 0.5 lies over the
    // picture's middle (375, 250).
    ui::TouchDriver::pinch(ui::TouchDriver::screenPoint(*scroll, {187.5, 271.5}), c.from, c.to, c.steps);
    clock.advance(1s);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.scale);
    EXPECT_EQ(editor->imageView()->frame(), c.frame);
    EXPECT_EQ(scroll->contentSize(), c.frame.size);
    // For zoom 2: (750, 500) − (187.5, 271.5) = (562.5, 228.5).
    EXPECT_NEAR(scroll->contentOffset().x, c.offset.x, 1e-9);
    EXPECT_NEAR(scroll->contentOffset().y, c.offset.y, 1e-9);
  }

  // The crop starts from the zoomed-in picture: held at 0.95 × 0.5, 356.25 × 237.5, centred.
  ui::TouchDriver::tap(*editor->menuButton(12));
  clock.advance(1s);
  auto crop = std::dynamic_pointer_cast<PixClippingTool>(editor->currentTool());
  ASSERT_TRUE(crop);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.475);
  // 750 × 0.475 = 356.25, so the frame matches the crop frame of the 300 × 200 picture in the
  // first test.
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(9.375, 152.75, 356.25, 237.5));
  EXPECT_EQ(scroll->contentOffset(), gfx::Point(0, 0));
  EXPECT_EQ(crop->gridView()->frame(), editor->imageView()->frame());
  // Held: a pinch does not move it.
  ui::TouchDriver::pinch(ui::TouchDriver::screenPoint(*scroll, {187.5, 271.5}), 100, 200);
  clock.advance(1s);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.475);
}

TEST_F(SimImageEditorVCZoomTest, ZoomingToARectCentresItAndZoomingOutCentresThePicture) {
  auto scroll = editor->scrollView();
  // (250, 150, 250, 200) fills the width at 1.5: the picture 1125 × 750 from the area's
  // corner, the rect (375, 225, 375, 300) of it shown from (375, 103.5), its middle at the
  // area's middle (187.5, 271.5).
  scroll->zoomToRect(gfx::Rect(250, 150, 250, 200), true);
  clock.advance(1s);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.5);
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(0, 0, 1125, 750));
  // The rect's middle in content is (562.5, 375); minus the area's middle this gives (375, 103.5).
  EXPECT_EQ(scroll->contentOffset(), gfx::Point(375, 103.5));

  scroll->setZoomScale(0.5, true);
  clock.advance(1s);
  // Back at 0.5 the picture is smaller than the area again, so it is centred and the offset
  // returns to the origin.
  EXPECT_EQ(editor->imageView()->frame(), gfx::Rect(0, 146.5, 375, 250));
  EXPECT_EQ(scroll->contentOffset(), gfx::Point(0, 0));
}

}  // namespace
