/*
 * Drives SimLoading through SimOverlayTestFixture, which supplies the window, a screen view and a
 * clock moved by advance. It checks which overlays a new show or a dismissal reaches, how long a
 * tip stays and that it blocks touches, and which loadings let taps through. It also covers the
 * frame loadings' sizes and colours, result pictures and their plain-tip fallback, progress
 * completion, the window lock, and rendered pixels of a tip and a dimmed loading.
 */
#include "kit/SimLoading.h"

#include <gtest/gtest.h>

#include "fnd-testing/KeptFolder.h"
#include "gfx/Image.h"
#include "kit/ScreenshotPixels_testing.h"
#include "kit/SimOverlayTestFixture.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TouchDriver.h"
#include "QuillorBuildPaths.h"

namespace {

class SimLoadingTest : public SimOverlayTestFixture {
 protected:
  void SetUp() override {
    SimOverlayTestFixture::SetUp();
    // A screen's view with a list inside it, and another screen's view beside it.
    list_ = addView(screen_, {0, 64, 375, 603});
    // other_ is screen_'s sibling, so dismissals of screen_ never reach it, while list_ lies under
    // screen_.
    other_ = addView(window_, {0, 0, 375, 667});
  }

  // The overlay shown last.
  static std::shared_ptr<SimOverlay> newest() {
    // The registry is kept in show order, so the back is the newest.
    auto shown = SimOverlay::shownOverlays();
    return shown.empty() ? nullptr : shown.back();
  }

  std::shared_ptr<ui::View> list_;
  std::shared_ptr<ui::View> other_;
};

enum class Where { Screen, List, Other, Window };
enum class Act { LoadingInScreen, TipWithoutView, ResultWithoutView, ProgressWithoutView,
                 DismissScreen, DismissScreenOnly, DismissList, DismissAll };

struct ReplacementCase {
  std::string label;
  std::vector<Where> loadings;  // empty-page loadings shown first, in order
  Act act;
  std::vector<bool> stillShown;  // per loading, after the act
};

TEST_F(SimLoadingTest, OverlaysReplaceAndDismissOneAnother) {
  const std::vector<ReplacementCase> cases = {
      {"second loading into the same view replaces the first", {Where::Screen}, Act::LoadingInScreen, {false}},
      {"a loading into another view leaves them", {Where::List, Where::Other}, Act::LoadingInScreen, {true, true}},
      {"a tip without a view hides every overlay", {Where::Screen, Where::List, Where::Other}, Act::TipWithoutView, {false, false, false}},
      {"so does a result tip", {Where::Screen, Where::Other}, Act::ResultWithoutView, {false, false}},
      {"and a progress without a view", {Where::List}, Act::ProgressWithoutView, {false}},
      {"dismissing a view takes the views under it", {Where::Screen, Where::List, Where::Other}, Act::DismissScreen, {false, false, true}},
      {"only that very view when asked", {Where::Screen, Where::List}, Act::DismissScreenOnly, {false, true}},
      {"a view under does not reach up", {Where::Screen, Where::List}, Act::DismissList, {true, false}},
      {"no view dismisses all", {Where::Screen, Where::List, Where::Other, Where::Window}, Act::DismissAll, {false, false, false, false}},
  };
  // Each row shows its empty loadings, acts, checks after 0.2 s which remain, then clears
  // everything so the next row starts from an empty registry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::shared_ptr<SimOverlay>> loadings;
    for (Where where : c.loadings) {
      const std::shared_ptr<ui::View> view = where == Where::Screen ? screen_
                                             : where == Where::List ? list_
                                             : where == Where::Other ? other_
                                                                     : std::shared_ptr<ui::View>(window_);
      SimLoading::showEmptyLoadingInView(view);
      // The overlay is registered as soon as analyzeOptions shows it, so newest is the one just
      // made.
      loadings.push_back(newest());
    }
    switch (c.act) {
      // Replacement matches only the exact root view, so loadings in list_ under screen_ survive.
      case Act::LoadingInScreen: SimLoading::showOverlayLoadingInView(screen_); break;
      // These three acts pass no view, so their analyzeOptions hides every overlay first.
      case Act::TipWithoutView: SimLoading::showTips("网络连接失败"); break;
      case Act::ResultWithoutView: SimLoading::showLoadingType(2, "数据请求失败"); break;
      case Act::ProgressWithoutView: SimLoading::showLoading("上传中", 0.3); break;
      case Act::DismissScreen: SimLoading::dismissInView(screen_); break;
      case Act::DismissScreenOnly: SimLoading::dismissInView(screen_, false); break;
      case Act::DismissList: SimLoading::dismissInView(list_, false); break;
      case Act::DismissAll: SimLoading::dismissInView(nullptr); break;
    }
    // 0.2 s covers the 0.15 s hide fade, after which a hidden overlay has left the registry.
    advance(0.2);
    for (std::size_t i = 0; i < loadings.size(); ++i) {
      EXPECT_EQ(isShown(loadings[i]), c.stillShown[i]) << "loading " << i;
    }
    SimLoading::dismissInView(nullptr);
    // Five seconds lets any tip's auto-hide and fade run out before the registry check.
    advance(5);
    ASSERT_TRUE(SimOverlay::shownOverlays().empty());
  }
}

TEST_F(SimLoadingTest, TipStaysForItsTextAndTheWindowTakesNoTouchesMeanwhile) {
  // The button covers other_, which covers the window, so the tap point lands on it unless an
  // overlay catches the tap.
  auto button = addView(other_, other_->bounds());
  int taps = 0;
  button->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; }));

  SimLoading::showTips("两只老虎两只老虎跑得快跑得快一只没有耳朵");  // 20 characters: 1.6 s
  auto tip = newest();
  ASSERT_TRUE(tip);
  // The null view resolved to the fixture's window.
  EXPECT_EQ(tip->rootView(), window_);
  EXPECT_EQ(tip->overlayType(), SimOverlay::kTypeText);
  // The tip's background spans the window and catches the tap.
  ui::TouchDriver::tapAt({30, 600});
  EXPECT_EQ(taps, 0);

  advance(1.6 - 0.05 - 0.01);  // the tap took 0.05 s
  EXPECT_FALSE(tip->willHide());
  advance(0.02);
  // At 1.6 s the auto-hide fires and the 0.15 s fade begins; the overlay stays registered until
  // the fade ends.
  EXPECT_TRUE(tip->willHide());
  advance(0.15);
  EXPECT_FALSE(isShown(tip));
  ui::TouchDriver::tapAt({30, 600});
  // With the tip gone, the same tap reaches the button.
  EXPECT_EQ(taps, 1);
}

TEST_F(SimLoadingTest, LoadingsBlockOrPassTouchesAsAsked) {
  // With other_ gone, the tap at (30, 30) falls in screen_, on the button along its top 64 points.
  other_->removeFromSuperview();
  auto button = addView(screen_, {0, 0, 375, 64});
  int taps = 0;
  button->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; }));
  struct Case {
    std::function<void()> show;
    int tapsAfter;
  };
  // Loadings without the interaction option block the tap; showLoading with the option, and the
  // empty loading, pass it through.
  const std::vector<Case> cases = {
      {[&] { SimLoading::showLoading("加载中", screen_); }, 0},
      {[&] { SimLoading::showLoading("加载中", true, screen_); }, 1},
      {[&] { SimLoading::showOverlayLoadingInView(screen_); }, 0},
      {[&] { SimLoading::showEmptyLoadingInView(screen_); }, 1},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    taps = 0;
    cases[i].show();
    ui::TouchDriver::tapAt({30, 30});
    EXPECT_EQ(taps, cases[i].tapsAfter);
    // Dismiss and let the fade end, so each case starts with no overlay.
    SimLoading::dismissInView(screen_);
    advance(1);
  }
}

TEST_F(SimLoadingTest, FrameLoadingsCycleTheirEightPictures) {
  SimLoading::showOverlayLoadingInView(screen_);
  auto overlay = newest();
  ASSERT_TRUE(overlay->image());
  EXPECT_EQ(overlay->image()->animationImages().size(), 8u);
  EXPECT_EQ(overlay->image()->animationDuration(), fnd::Seconds(0.8));
  EXPECT_EQ(overlay->image()->bounds().size, (gfx::Size{53, 55}));
  // There is no text, so the box takes the default 100-point side.
  EXPECT_EQ(overlay->overlay()->bounds().size, (gfx::Size{100, 100}));
  EXPECT_EQ(overlay->background()->backgroundColor(), gfx::Color::black().withAlpha(0.3));
  // An empty text removes the label altogether.
  EXPECT_FALSE(overlay->label());

  SimLoading::showEmptyLoadingInView(list_);
  auto empty = newest();
  EXPECT_EQ(empty->overlay()->bounds().size, (gfx::Size{150, 150}));
  // Centred in list_, which is 375 × 603, with no keyboard: (187.5, 301.5).
  EXPECT_EQ(empty->overlay()->center(), (gfx::Point{187.5, 301.5}));
  // No background colour was set for the empty loading, so it does not dim.
  EXPECT_EQ(empty->background()->backgroundColor(), gfx::Color::clear());
}

TEST_F(SimLoadingTest, ResultTipShowsItsPictureOrFallsBackToAPlainTip) {
  struct Case {
    int type;
    int overlayType;
  };
  // Types 1 to 3 load a picture; 0 and 4 have none and fall back to a plain tip.
  for (const auto& c : std::vector<Case>{{1, SimOverlay::kTypeImage}, {2, SimOverlay::kTypeImage},
                                         {3, SimOverlay::kTypeImage}, {0, SimOverlay::kTypeText},
                                         {4, SimOverlay::kTypeText}}) {
    SCOPED_TRACE(c.type);
    SimLoading::showLoadingType(c.type, "已保存");
    auto tip = newest();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->overlayType(), c.overlayType);
    EXPECT_TRUE(tip->shouldHide());
    if (c.overlayType == SimOverlay::kTypeImage) {
      ASSERT_TRUE(tip->image()->image());
      EXPECT_EQ(tip->image()->bounds().size, (gfx::Size{27, 27}));
    }
    // Three seconds covers the 0.92 s auto-hide for three characters plus the 0.15 s fade.
    advance(3);
    EXPECT_FALSE(isShown(tip));
  }
}

TEST_F(SimLoadingTest, ProgressLoadingHandsBackItsOverlay) {
  auto overlay = SimLoading::showLoading("上传中", 0.25, true, screen_);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->overlayType(), SimOverlay::kTypeProgress);
  // Asking for interaction leaves the overlay's interaction flag off, as analyzeOptions sets it;
  // the flag means the background catches touches.
  EXPECT_FALSE(overlay->interaction());
  EXPECT_EQ(overlay->overlayProgress(), 0.25);
  overlay->setOverlayProgress(1);
  advance(0.5);
  // The completion notification comes once the stroke's transaction completes.
  EXPECT_EQ(countPosted(SimOverlay::kProgressCompletedNotification), 1u);
}

TEST_F(SimLoadingTest, WindowLoadingTurnsTheWindowsTouchesOffUntilDismissed) {
  SimLoading::showEmptyLoadingInWindowNoInteraction();
  EXPECT_FALSE(window_->isUserInteractionEnabled());
  EXPECT_EQ(newest()->rootView(), window_);
  SimLoading::dismisEmptyLoadingInWinow();
  EXPECT_TRUE(window_->isUserInteractionEnabled());
  advance(0.2);
  // Dismissal reaches the loading through the window, its root view.
  EXPECT_TRUE(SimOverlay::shownOverlays().empty());
}

// Pixels of the rendered screen, in points.
TEST_F(SimLoadingTest, RenderedTipIsWhiteTextInADarkRoundedBox) {
  other_->removeFromSuperview();
  SimLoading::showTips("网络连接失败");
  advance(0.2);
  auto screenshot = ui::Renderer::renderScreen();
  ASSERT_TRUE(screenshot);
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  EXPECT_TRUE(ui::Renderer::writePNG(*screenshot, (kept / "hud-tip.png").string()));

  auto tip = newest();
  const auto box = tip->overlay()->frame();
  // Black at 0.6 over white, inside the box but off the text; white around it.
  expectColourNear(screenshotPixelAt(*screenshot, box.x() + 4, box.y() + box.height() / 2), gfx::Color::white(0.4, 1));
  expectColourNear(screenshotPixelAt(*screenshot, box.x() - 4, box.y() + box.height() / 2), gfx::Color::whiteColor());
  // The rounded corner shows the page.
  expectColourNear(screenshotPixelAt(*screenshot, box.x() + 0.5, box.y() + 0.5), gfx::Color::whiteColor());
  // Some of the text's pixels are near white.
  const auto text = tip->label()->convertRect(tip->label()->bounds(), nullptr);
  int whiteish = 0;
  // Scans the label's middle row in half-point steps, counting pixels whose red is above 0.9.
  for (double x = text.x(); x < text.x() + text.width(); x += 0.5) {
    if (screenshotPixelAt(*screenshot, x, text.y() + text.height() / 2).r > 0.9) ++whiteish;
  }
  EXPECT_GT(whiteish, 5);
}

TEST_F(SimLoadingTest, RenderedOverlayLoadingDimsTheScreenUnderItsFrames) {
  other_->removeFromSuperview();
  SimLoading::showOverlayLoadingInView(screen_);
  advance(0.05);
  auto screenshot = ui::Renderer::renderScreen();
  ASSERT_TRUE(screenshot);
  const qltest::KeptFolder kept(QUILLOR_TEST_BINARY_DIR);
  EXPECT_TRUE(ui::Renderer::writePNG(*screenshot, (kept / "hud-loading.png").string()));

  // White under black at 0.3, away from the box.
  expectColourNear(screenshotPixelAt(*screenshot, 20, 20), gfx::Color::white(0.7, 1));
  // The first frame: a white disc with the theme's dots, the top one brightest.
  expectColourNear(screenshotPixelAt(*screenshot, 187.5, 333.5), gfx::Color::whiteColor());
  // (187.5, 333.5) is the centre of screen_, where the box and its frame sit. The offsets go from
  // there to the icon's top-left corner (half of 53 × 55), then 26.5 across and 13.5 down.
  expectColourNear(screenshotPixelAt(*screenshot, 187.5 - 26.5 + 26.5, 333.5 - 27.5 + 13.5), gfx::Color::rgb(39, 184, 244));
}

}  // namespace
