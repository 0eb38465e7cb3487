/*
 * Checks overlay behaviour on the fixture's 375×667 screen. A helper builds an overlay on a root
 * view, sets its text and passes an option word to analyzeOptions, after which the overlay is
 * shown. Tests then step the manual clock and read the layout, subviews and layers, the
 * shown-overlay registry and the notification log. The cases cover type, size and touch handling
 * per option word, box layout per size and keyboard avoidance. They also cover the show and hide
 * fades with their notifications, repeated, automatic, tap and swipe hiding, symbol paths, the
 * progress ring, pictures and the key-window fallback.
 */
#include "kit/SimOverlay.h"

#include <gtest/gtest.h>

#include "fnd/SystemNotifications.h"
#include "gfx/AttributedString.h"
#include "gfx/Image.h"
#include "gfx/Path.h"
#include "gfx/TextLayout.h"
#include "kit/SimOverlayTestFixture.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ShapeLayer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/TouchDriver.h"

namespace {

using Overlay = SimOverlay;

// Frames go through the layer's position and bounds, which may move the last bit.
void expectRectNear(const gfx::Rect& actual, const gfx::Rect& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
  EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
  EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

class SimOverlayTest : public SimOverlayTestFixture {
 protected:
  // Root and text are set before analyzeOptions because the overlay is up once that call returns;
  // several tests read its frames at once. A null root means screen_, so this helper never reaches
  // the key-window fallback tested last.
  std::shared_ptr<SimOverlay> show(long options, const std::string& text = {},
                                   std::shared_ptr<ui::View> root = nullptr, bool image = false,
                                   bool imageArray = false) {
    auto overlay = std::make_shared<SimOverlay>();
    overlay->setRootView(root ? root : screen_);
    overlay->setOverlayText(text);
    overlay->analyzeOptions(options, image, imageArray);
    return overlay;
  }

  // Measures text the way the expected label frames need it, so the expectations follow the font's
  // real metrics instead of fixed numbers. The height of 300 is checked against the long text
  // below.
  static gfx::Size measure(const std::string& text, double width) {
    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::named("AvenirNext-Regular", 16);
    return gfx::TextLayout::boundingRect(gfx::AttributedString(text, attributes), {width, 300},
                                         gfx::kDrawingUsesLineFragmentOrigin |
                                             gfx::kDrawingUsesFontLeading |
                                             gfx::kDrawingTruncatesLastLine)
        .size;
  }
};

// One row per option word. It holds the still-image and image-array flags, then the expected type
// and size, whether the backdrop takes touches, and whether tap and swipe dismissal are on.
struct OptionCase {
  long options;
  bool image;
  bool imageArray;
  int type;
  int size;
  bool interaction;
  bool tap;
  bool swipe;
};

TEST_F(SimOverlayTest, OptionWordDecidesContentSizeAndTouches) {
  // Besides the expected fields, each row checks three more things. The backdrop's interaction
  // must match the interaction flag, and a tap recogniser must exist only when tap dismissal is
  // on. options() must also return the word unchanged, including bits that had no visible effect.
  const std::vector<OptionCase> cases = {
      {0, false, false, Overlay::kTypeSpinner, Overlay::kSizeBar, true, false, false},
      {0x10000 | 0x100 | 0x10, false, false, Overlay::kTypeCheck, Overlay::kSizeRoundedRect, true, false, false},
      {0x10 | 0x200, false, false, Overlay::kTypeSpinner, Overlay::kSizeBar, true, false, false},
      {0x200 | 0x400, false, false, Overlay::kTypeExclamation, Overlay::kSizeBar, true, false, false},
      {0x400, false, false, Overlay::kTypeCross, Overlay::kSizeBar, true, false, false},
      {0x800 | 0x4000, false, false, Overlay::kTypeInfo, Overlay::kSizeFullScreen, true, false, false},
      {0x1000 | 0x8000 | 0x10000, false, false, Overlay::kTypeProgress, Overlay::kSizeBar, true, false, false},
      {0x2000 | 0x20000, false, false, Overlay::kTypeText, Overlay::kSizeBar, true, true, false},
      {0x40 | 0x80, false, false, Overlay::kTypeSpinner, Overlay::kSizeBar, true, false, false},
      {0x100, true, false, Overlay::kTypeImage, Overlay::kSizeBar, true, false, false},
      {0x100, false, true, Overlay::kTypeAnimation, Overlay::kSizeBar, true, false, false},
      // Both pictures asked for: a fresh overlay keeps its spinner.
      {0x100, true, true, Overlay::kTypeSpinner, Overlay::kSizeBar, true, false, false},
      {0x200000, false, false, Overlay::kTypeSpinner, Overlay::kSizeBar, true, false, true},
      // Touches passing through make the dismissal bits meaningless.
      {0x4 | 0x20000 | 0x40000, false, false, Overlay::kTypeSpinner, Overlay::kSizeBar, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    auto overlay = show(c.options, {}, nullptr, c.image, c.imageArray);
    EXPECT_EQ(overlay->overlayType(), c.type);
    EXPECT_EQ(overlay->overlaySize(), c.size);
    EXPECT_EQ(overlay->interaction(), c.interaction);
    EXPECT_EQ(overlay->userDismissTap(), c.tap);
    EXPECT_EQ(overlay->userDismissSwipe(), c.swipe);
    EXPECT_EQ(overlay->background()->isUserInteractionEnabled(), c.interaction);
    EXPECT_EQ(static_cast<bool>(overlay->tapGesture()), c.tap);
    EXPECT_EQ(overlay->options(), c.options);
  }
}

// Expected boxes are built from measured text. The rounded box is at least 100×100 and grows 24
// across and 40 down for text alone, or 70 down with a symbol. Example: a 60×22 label gives
// max(100, 84) × max(100, 62) = 100×100, with the label at (20, 39). Every box is centred at
// (187.5, 333.5).
TEST_F(SimOverlayTest, BoxIsLaidOutPerSizeAndCentredInTheRootView) {
  const double w = 375;
  const double h = 667;
  const auto tip = measure("请稍候", 200);
  // Bar labels are measured 24 points narrower than the 375-point bar, at 351.
  const auto barText = measure("正在上传", w - 24);
  // 600 characters at 200 points wide overflow the minimum box, which pins the width at 224 (200 +
  // 24) and caps the height at 667 - 24 = 643.
  const std::string longText(600, 'x');
  const auto longMeasure = measure(longText, 200);
  struct Case {
    std::string label;
    long options;
    std::string text;
    gfx::Size box;
    gfx::Rect labelFrame;
    gfx::Point contentCentre;
    double cornerRadius;
  };
  const std::vector<Case> cases = {
      {"rounded, spinner alone", 0x10000, "", {100, 100}, {}, {50, 50}, 10},
      {"rounded, text only", 0x12000, "请稍候",
       {std::max(100.0, tip.width + 24), std::max(100.0, tip.height + 40)},
       {std::max(100.0, tip.width + 24) / 2 - tip.width / 2, std::max(100.0, tip.height + 40) / 2 - tip.height / 2, tip.width, tip.height},
       {std::max(100.0, tip.width + 24) / 2, 35}, 10},
      {"rounded, symbol and text", 0x10100, "请稍候",
       {std::max(100.0, tip.width + 24), std::max(100.0, tip.height + 70)},
       {std::max(100.0, tip.width + 24) / 2 - tip.width / 2, (std::max(100.0, tip.height + 70) + 50) / 2 - tip.height / 2, tip.width, tip.height},
       {std::max(100.0, tip.width + 24) / 2, 35}, 10},
      {"bar, spinner alone", 0x8000, "", {w, 100}, {}, {w / 2, 50}, 0},
      {"bar, spinner and text", 0x8000, "正在上传", {w, barText.height + 80},
       {w / 2 - barText.width / 2, 66, barText.width, barText.height}, {w / 2, 33}, 0},
      {"full screen, text", 0x4000, "正在上传", {w, h},
       {w / 2 - barText.width / 2, h / 2 + 16, barText.width, barText.height}, {w / 2, h / 2 - 14}, 0},
      {"full screen, alone", 0x4000, "", {w, h}, {}, {w / 2, h / 2}, 0},
      {"rounded, very long text", 0x12000, longText, {224, std::max(100.0, std::min(longMeasure.height + 40, h - 24))},
       {112 - longMeasure.width / 2, std::max(100.0, std::min(longMeasure.height + 40, h - 24)) / 2 - longMeasure.height / 2, longMeasure.width, longMeasure.height},
       {112, 35}, 10},
  };
  // If the long text needed more than 300 points, measure would truncate it and the expected
  // height for that case would be wrong.
  EXPECT_LE(longMeasure.height, 300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto overlay = show(c.options, c.text);
    // 0.2 s outlasts the appear fade, which ends between 0.1 and 0.16 s in the notification test
    // below.
    advance(0.2);
    const auto box = overlay->overlay();
    EXPECT_EQ(box->bounds().size, c.box);
    EXPECT_EQ(box->center(), (gfx::Point{w / 2, h / 2}));
    EXPECT_EQ(box->layer()->cornerRadius(), c.cornerRadius);
    EXPECT_EQ(overlay->background()->frame(), screen_->bounds());
    if (c.text.empty()) {
      EXPECT_FALSE(overlay->label());
    } else {
      ASSERT_TRUE(overlay->label());
      expectRectNear(overlay->label()->frame(), c.labelFrame);
    }
    // The spinner is checked by its view centre and a symbol by its layer position; each case
    // builds one or the other, and cases with neither skip this check.
    if (overlay->spinner()) EXPECT_EQ(overlay->spinner()->center(), c.contentCentre);
    if (overlay->icon()) EXPECT_EQ(overlay->icon()->position(), c.contentCentre);
    // Hiding and waiting after each case keeps overlays from piling up on screen_.
    overlay->hideOverlay();
    advance(0.2);
  }
}

// A 216-point keyboard at the bottom of 667 leaves 451 points, so the box centre moves to 225.5.
// The hide notification brings it back to 333.5 even though it carries the same end frame.
TEST_F(SimOverlayTest, KeyboardLiftsTheBoxByHalfItsHeightAndLetsItBack) {
  auto overlay = show(0x10000);
  auto& center = fnd::NotificationCenter::defaultCenter();
  const fnd::Json frame = {{"x", 0}, {"y", 667 - 216}, {"width", 375}, {"height", 216}};
  center.post(fnd::kKeyboardWillShowNotification, nullptr, {{fnd::kKeyboardFrameEndUserInfoKey, frame}});
  EXPECT_EQ(overlay->overlay()->center(), (gfx::Point{187.5, (667 - 216) / 2.0}));
  center.post(fnd::kKeyboardWillHideNotification, nullptr, {{fnd::kKeyboardFrameEndUserInfoKey, frame}});
  EXPECT_EQ(overlay->overlay()->center(), (gfx::Point{187.5, 333.5}));
}

// The keyboard is already up before the overlay exists, so placement relies on the height
// visibleKeyboardHeight reports, not on a keyboard notification. The 0.3 s advance lets the
// keyboard finish appearing first.
TEST_F(SimOverlayTest, OverlayShownOverAKeyboardSitsAboveIt) {
  auto field = std::make_shared<ui::TextField>(gfx::Rect{20, 100, 300, 40});
  screen_->addSubview(field);
  field->becomeFirstResponder();
  advance(0.3);
  ASSERT_EQ(SimOverlay::visibleKeyboardHeight(), 216);
  auto overlay = show(0x10000);
  EXPECT_EQ(overlay->overlay()->center(), (gfx::Point{187.5, (667 - 216) / 2.0}));
}

// The will-appear notification is posted inside show, and the box is at full alpha at once.
// Did-appear arrives between 0.1 and 0.16 s.
TEST_F(SimOverlayTest, ShowAndHideAnimateAndAnnounceThemselves) {
  auto overlay = show(0x10000, "稍等");
  EXPECT_TRUE(isShown(overlay));
  EXPECT_EQ(overlay->overlay()->alpha(), 1);
  EXPECT_EQ(posted_, (std::vector<std::string>{SimOverlay::kWillAppearNotification}));
  advance(0.1);
  EXPECT_EQ(countPosted(SimOverlay::kDidAppearNotification), 0u);
  advance(0.06);
  EXPECT_EQ(countPosted(SimOverlay::kDidAppearNotification), 1u);
  EXPECT_EQ(userInfos_.back(), (fnd::Json{{SimOverlay::kLabelTextUserInfoKey, "稍等"}}));

  auto box = overlay->overlay();
  // hideOverlay sets alpha to 0 and willHide at once, but the overlay stays registered until the
  // fade ends. At that point box and backdrop are detached and released, and the root view is left
  // empty.
  overlay->hideOverlay();
  EXPECT_TRUE(overlay->willHide());
  EXPECT_TRUE(isShown(overlay));
  EXPECT_EQ(box->alpha(), 0);
  advance(0.16);
  EXPECT_FALSE(isShown(overlay));
  EXPECT_FALSE(overlay->willHide());
  EXPECT_EQ(box->superview(), nullptr);
  EXPECT_FALSE(overlay->overlay());
  EXPECT_FALSE(overlay->background());
  EXPECT_TRUE(screen_->subviews().empty());
  EXPECT_EQ(posted_, (std::vector<std::string>{SimOverlay::kWillAppearNotification,
                                                SimOverlay::kDidAppearNotification,
                                                SimOverlay::kWillDisappearNotification,
                                                SimOverlay::kDidDisappearNotification}));
  // The disappear notifications carry the same label text as the appear ones.
  EXPECT_EQ(userInfos_.back(), (fnd::Json{{SimOverlay::kLabelTextUserInfoKey, "稍等"}}));
}

// While a hide is fading, three calls do nothing: a second hideOverlayWithCompletionBlock,
// hideOverlayInView on the same root, and a tap on the backdrop. The first block runs once with
// finished true, the second never runs, and each disappear notification is posted once.
TEST_F(SimOverlayTest, SecondHideWhileFadingDoesNothingAndTheFirstBlockRunsOnce) {
  auto overlay = show(0x10000 | 0x20000);
  int first = 0;
  int second = 0;
  overlay->hideOverlayWithCompletionBlock([&](bool finished) {
    EXPECT_TRUE(finished);
    ++first;
  });
  advance(0.05);
  overlay->hideOverlayWithCompletionBlock([&](bool) { ++second; });
  SimOverlay::hideOverlayInView(screen_);
  ui::TouchDriver::tapAt({10, 10});
  advance(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(countPosted(SimOverlay::kWillDisappearNotification), 1u);
  EXPECT_EQ(countPosted(SimOverlay::kDidDisappearNotification), 1u);
  // Once gone, hiding is no longer heard of.
  overlay->hideOverlayWithCompletionBlock([&](bool) { ++second; });
  advance(1);
  EXPECT_EQ(second, 0);
}

// The completion block must be set before analyzeOptions. Adding 0x8 to the word leaves
// willAutoHide true after analyzeOptions; the explicit hide clears it, so five more seconds bring
// no second hide and the block runs once.
TEST_F(SimOverlayTest, HidingCancelsThePendingAutomaticHide) {
  auto overlay = std::make_shared<SimOverlay>();
  int completions = 0;
  overlay->setRootView(screen_);
  overlay->setCompletionBlock([&](bool) { ++completions; });
  overlay->analyzeOptions(0x10000 | 0x8, false, false);
  EXPECT_TRUE(overlay->willAutoHide());
  advance(0.3);
  overlay->hideOverlayWithCompletion();
  EXPECT_FALSE(overlay->willAutoHide());
  advance(5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(countPosted(SimOverlay::kWillDisappearNotification), 1u);
}

// Expected waits: 0.8 s for empty text, 1.2 s for ten characters and 1.28 s for twelve, which fits
// 0.8 s plus 0.04 s per character. The count is in characters, not UTF-8 bytes. Each case checks
// willHide just before and just after that time, then that the fade is over 0.15 s later.
TEST_F(SimOverlayTest, AutomaticHideWaitsForTheTextToBeRead) {
  struct Case {
    std::string text;
    double delay;
  };
  for (const auto& c : std::vector<Case>{{"", 0.8}, {"0123456789", 1.2}, {"请在这里输入您的手机号码", 0.8 + 0.04 * 12}}) {
    SCOPED_TRACE(c.text);
    auto overlay = show(0x12008, c.text);
    advance(c.delay - 0.01);
    EXPECT_FALSE(overlay->willHide());
    advance(0.02);
    EXPECT_TRUE(overlay->willHide());
    advance(0.15);
    EXPECT_FALSE(isShown(overlay));
  }
}

// Two overlays sit on stacked root views: the top is 0–300, the bottom 300–667. A tap in the top
// root leaves its overlay shown, because that word has no tap dismissal. A tap in the bottom root
// hides only the bottom overlay.
TEST_F(SimOverlayTest, TapOnTheRootViewHidesWhenAsked) {
  auto untouched = show(0x10000, {}, addView(screen_, {0, 0, 375, 300}));
  auto tappable = show(0x10000 | 0x20000, {}, addView(screen_, {0, 300, 375, 367}));
  ui::TouchDriver::tapAt({100, 100});
  advance(0.2);
  EXPECT_TRUE(isShown(untouched));
  ui::TouchDriver::tapAt({100, 500});
  advance(0.2);
  EXPECT_FALSE(isShown(tappable));
  EXPECT_TRUE(isShown(untouched));
}

// This word creates only the up/down recogniser. A downward drag leaves the overlay up and an
// upward drag hides it, and afterwards screen_ carries no recogniser.
TEST_F(SimOverlayTest, SwipeHidesOnlyInItsDirections) {
  auto overlay = show(0x10000 | 0x40000);
  ASSERT_TRUE(overlay->swipeUpDownGesture());
  EXPECT_FALSE(overlay->swipeLeftRightGesture());
  ui::TouchDriver::drag({187, 300}, {187, 450}, 5, fnd::Seconds(0.1));
  advance(0.2);
  EXPECT_TRUE(isShown(overlay));
  ui::TouchDriver::drag({187, 450}, {187, 300}, 5, fnd::Seconds(0.1));
  advance(0.2);
  EXPECT_FALSE(isShown(overlay));
  EXPECT_TRUE(screen_->gestureRecognizers().empty());
}

// The full-screen view below counts taps. With the plain word the backdrop takes the tap; with 0x4
// added the tap reaches the view.
TEST_F(SimOverlayTest, BackdropSwallowsTouchesUnlessTheyPassThrough) {
  auto button = addView(screen_, screen_->bounds());
  int taps = 0;
  button->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; }));

  auto blocking = show(0x10000);
  ui::TouchDriver::tapAt({20, 20});
  EXPECT_EQ(taps, 0);
  blocking->hideOverlay();
  advance(0.2);

  show(0x10000 | 0x4);
  ui::TouchDriver::tapAt({20, 20});
  EXPECT_EQ(taps, 1);
}

struct SymbolCase {
  long option;
  gfx::Color colour;
  gfx::Path (*path)(const gfx::Rect&, double, double);
};

// Each symbol option yields a 30×30 shape layer, filled and bordered in its colour with a 4-point
// border and no spinner or image. Its path must equal the static builder's output for a 30×30 rect
// with the same 0.5 and 4 arguments.
TEST_F(SimOverlayTest, SymbolsAreFilledPathsInTheirColours) {
  const std::vector<SymbolCase> cases = {
      {0x100, gfx::Color::rgb(0, 255, 128), &SimOverlay::bezierPathOfCheckSymbol},
      {0x400, gfx::Color::rgb(255, 102, 102), &SimOverlay::bezierPathOfCrossSymbol},
      {0x200, gfx::Color::rgb(255, 184, 0), &SimOverlay::bezierPathOfExcalmationSymbol},
      {0x800, gfx::Color::rgb(102, 204, 255), &SimOverlay::bezierPathOfInfoSymbol},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    auto overlay = show(0x10000 | c.option);
    ASSERT_TRUE(overlay->icon());
    EXPECT_FALSE(overlay->spinner());
    EXPECT_FALSE(overlay->image());
    EXPECT_EQ(overlay->icon()->fillColor(), c.colour);
    EXPECT_EQ(overlay->icon()->borderColor(), c.colour);
    EXPECT_EQ(overlay->icon()->borderWidth(), 4);
    EXPECT_EQ(overlay->icon()->path(), c.path({0, 0, 30, 30}, 0.5, 4));
    EXPECT_EQ(overlay->icon()->bounds().size, (gfx::Size{30, 30}));
  }
}

TEST_F(SimOverlayTest, SymbolPathsFollowTheirGeometry) {
  // 60 × 60 at half scale: a 30-point symbol box centred at (15, 15) inside.
  const auto cross = SimOverlay::bezierPathOfCrossSymbol({0, 0, 60, 60}, 0.5, 4);
  EXPECT_EQ(cross.bounds(), (gfx::Rect{15, 15, 30, 30}));
  EXPECT_TRUE(cross.contains({30, 30}));
  // Inside the 30×30 symbol box, but off both strokes.
  EXPECT_FALSE(cross.contains({30, 17}));
  const auto check = SimOverlay::bezierPathOfCheckSymbol({0, 0, 64, 50}, 0.5, 4);
  // A 64×50 rect at half scale gives a 32×25 symbol box.
  EXPECT_NEAR(check.bounds().width(), 32, 1e-9);
  EXPECT_NEAR(check.bounds().height(), 25, 1e-9);
  const auto exclamation = SimOverlay::bezierPathOfExcalmationSymbol({0, 0, 60, 60}, 0.5, 4);
  EXPECT_TRUE(exclamation.contains({30, 20}));            // the bar
  EXPECT_TRUE(exclamation.contains({30, 15 + 20 + 6}));   // the dot
  EXPECT_FALSE(exclamation.contains({30, 15 + 17.75}));   // the gap between them
}

// The ring is a grey track layer below a white stroke layer at the same position. strokeEnd
// reaches the set progress after 0.5 s of animation.
TEST_F(SimOverlayTest, ProgressRingDrawsOverItsTrackAndAnnouncesCompletion) {
  auto overlay = show(0x10000 | 0x1000, "上传中");
  ASSERT_TRUE(overlay->ringBgIcon());
  ASSERT_TRUE(overlay->icon());
  EXPECT_EQ(overlay->ringBgIcon()->strokeColor(), gfx::Color::rgb(118, 118, 118));
  EXPECT_EQ(overlay->icon()->strokeColor(), gfx::Color::whiteColor());
  EXPECT_EQ(overlay->icon()->strokeEnd(), 0);
  const auto& sublayers = overlay->overlay()->layer()->sublayers();
  auto indexOf = [&](const ui::Layer* layer) {
    return std::find_if(sublayers.begin(), sublayers.end(), [&](const auto& l) { return l.get() == layer; }) - sublayers.begin();
  };
  EXPECT_LT(indexOf(overlay->ringBgIcon().get()), indexOf(overlay->icon().get()));
  EXPECT_EQ(overlay->icon()->position(), overlay->ringBgIcon()->position());

  overlay->setOverlayProgress(0.5);
  advance(0.5);
  EXPECT_EQ(overlay->icon()->strokeEnd(), 0.5);
  EXPECT_EQ(countPosted(SimOverlay::kProgressCompletedNotification), 0u);

  // Progress above 1 is clamped to 1 at once, but the completion notification waits until the
  // stroke has animated to its end.
  overlay->setOverlayProgress(1.7);
  EXPECT_EQ(overlay->overlayProgress(), 1);
  EXPECT_EQ(countPosted(SimOverlay::kProgressCompletedNotification), 0u);
  advance(0.5);
  EXPECT_EQ(overlay->icon()->strokeEnd(), 1);
  EXPECT_EQ(countPosted(SimOverlay::kProgressCompletedNotification), 1u);
}

// On a spinner overlay, progress is only stored: no ring layer exists and no completion is
// announced.
TEST_F(SimOverlayTest, ProgressOnAnotherTypeIsOnlyStored) {
  auto overlay = show(0x10000);
  overlay->setOverlayProgress(0.4);
  EXPECT_EQ(overlay->overlayProgress(), 0.4);
  EXPECT_FALSE(overlay->icon());
  advance(1);
  EXPECT_EQ(countPosted(SimOverlay::kProgressCompletedNotification), 0u);
}

// With the still-image flag and no image set, an empty image view is made at the configured icon
// size next to the label.
TEST_F(SimOverlayTest, PicturesShowStillOrAnimatedInTheIconArea) {
  auto still = std::make_shared<SimOverlay>();
  still->setRootView(screen_);
  still->setOverlayText("无图");
  still->setIconSize({27, 27});
  still->analyzeOptions(0x10000, true, false);
  ASSERT_TRUE(still->image());
  EXPECT_FALSE(still->image()->image());
  EXPECT_EQ(still->image()->bounds().size, (gfx::Size{27, 27}));
  EXPECT_TRUE(still->label());

  auto frame = gfx::Image::filled(4, 4, 2, gfx::Color::black());
  // With the array flag, the three frames become the image view's animation frames and imageArray
  // is emptied. The view is still animating ten seconds later, well past the 0.8 s duration.
  auto animated = std::make_shared<SimOverlay>();
  animated->setRootView(addView(screen_, {0, 0, 100, 100}));
  animated->setImageArray({frame, frame, frame});
  animated->setCustomAnimationDuration(fnd::Seconds(0.8));
  animated->analyzeOptions(0x10000, false, true);
  ASSERT_TRUE(animated->image());
  EXPECT_TRUE(animated->image()->isAnimating());
  EXPECT_EQ(animated->image()->animationImages().size(), 3u);
  EXPECT_TRUE(animated->imageArray().empty());
  advance(10);
  EXPECT_TRUE(animated->image()->isAnimating());
}

// With no root view set, analyzeOptions adopts the key window as root and adds the backdrop
// directly to it.
TEST_F(SimOverlayTest, WithoutARootViewItCoversTheKeyWindow) {
  auto overlay = std::make_shared<SimOverlay>();
  overlay->analyzeOptions(0x10000, false, false);
  EXPECT_EQ(overlay->rootView(), window_);
  EXPECT_EQ(overlay->background()->superview(), window_);
}

}  // namespace
