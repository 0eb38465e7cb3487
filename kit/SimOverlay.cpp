/*
 * Shows a transient box over a root view, or over the app window when none is given, holding a
 * text, a spinner, a symbol, a progress ring, an image or a frame animation. Each shown box stays
 * alive in a process-wide registry until its hide fade ends. analyzeOptions turns option bits into
 * type, size and touch handling, hides overlays with the same root (all of them when none is set),
 * fills defaults, then builds. overlayCreate makes missing parts, prepareContent drops those the
 * type does not use, layout follows, and overlayShow fades in. Every hide goes through
 * overlayHideWithCompletionBlock, which fades out, unregisters and calls overlayDestroy. Keyboard
 * and orientation notifications re-run the layout.
 */
#include "kit/SimOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/SystemNotifications.h"
#include "fnd/Text.h"
#include "fnd/WeakCall.h"
#include "gfx/AttributedString.h"
#include "gfx/Path.h"
#include "gfx/TextLayout.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

// The box starts 1.4 times larger and shrinks to its size as it appears; it grows by the same
// factor again as it fades out.
constexpr double kAppearScale = 1.4;
// Length of the hide fade; the overlay stays registered, and counts as shown, until it ends.
constexpr fnd::Seconds kHideDuration{0.15};
// Used only for relayouts caused by a notification when kOptionAnimateLayout is set.
constexpr fnd::Seconds kLayoutAnimationDuration{0.15};
constexpr double kDefaultIconSide = 30;
constexpr double kDefaultRectSide = 100;
constexpr double kSymbolScale = 0.5;
constexpr double kSymbolThickness = 4;
constexpr double kRingLineWidth = 4;
// Auto-hide waits 0.8 s plus 0.04 s per UTF-16 unit of the label: 20 characters give 1.6 s.
constexpr fnd::Seconds kAutoHideBase{0.8};
constexpr fnd::Seconds kAutoHidePerCharacter{0.04};

// Shown overlays in show order; the shared pointers keep each one alive from overlayShow until its
// hide fade has ended.
std::vector<std::shared_ptr<SimOverlay>>& registry() {
  static std::vector<std::shared_ptr<SimOverlay>> shown;
  return shown;
}

bool isRegistered(const SimOverlay* overlay) {
  const auto& shown = registry();
  return std::any_of(shown.begin(), shown.end(), [&](const auto& o) { return o.get() == overlay; });
}

void unregister(const SimOverlay* overlay) {
  auto& shown = registry();
  std::erase_if(shown, [&](const auto& o) { return o.get() == overlay; });
}

// The window an overlay without a root view covers: the app's own, else the key window.
std::shared_ptr<ui::View> appWindow() {
  auto& app = ui::Application::shared();
  if (auto delegate = app.delegate()) {
    if (auto window = delegate->window()) return window;
  }
  return app.keyWindow();
}

// Only the four symbol types get a colour; for any other type the icon colour stays empty.
std::optional<gfx::Color> defaultIconColor(int type) {
  switch (type) {
    case SimOverlay::kTypeCheck: return gfx::Color::rgb(0, 255, 128);
    case SimOverlay::kTypeCross: return gfx::Color::rgb(255, 102, 102);
    case SimOverlay::kTypeExclamation: return gfx::Color::rgb(255, 184, 0);
    case SimOverlay::kTypeInfo: return gfx::Color::rgb(102, 204, 255);
    default: return std::nullopt;
  }
}

gfx::Color ringTrackColor() { return gfx::Color::rgb(118, 118, 118); }

gfx::Font defaultOverlayFont() { return gfx::Font::named("AvenirNext-Regular", 16); }

// The keyboard's end height carried by a keyboard notification; 0 when it goes.
double keyboardHeightIn(const fnd::Notification& notification) {
  // Hide notifications and orientation changes count as no keyboard, so the box centres on the
  // whole height.
  if (notification.name != fnd::kKeyboardWillShowNotification &&
      notification.name != fnd::kKeyboardDidShowNotification) {
    return 0;
  }
  return ui::Keyboard::frameFromUserInfo(notification.userInfo, fnd::kKeyboardFrameEndUserInfoKey).height();
}

}  // namespace

SimOverlay::SimOverlay() = default;

SimOverlay::~SimOverlay() {
  if (autoHideTimer_) autoHideTimer_->cancel();
}

// --- Showing ---------------------------------------------------------------------------

void SimOverlay::analyzeOptions(long options, bool image, bool imageArray) {
  // A pending auto-hide from an earlier show is dropped, so it cannot hide the new content.
  if (willAutoHide_) {
    willAutoHide_ = false;
    if (autoHideTimer_) autoHideTimer_->cancel();
  }
  // Still the caller's root view: an overlay given none replaces every overlay shown.
  hideOverlayInView(rootView_, false);
  options_ = options;

  // Both flags true leaves overlayType_ as it was.
  if (image || imageArray) {
    if (image && !imageArray) overlayType_ = kTypeImage;
    if (imageArray && !image) overlayType_ = kTypeAnimation;
  } else if (options & kOptionCheck) {
    overlayType_ = kTypeCheck;
  } else if (options & kOptionSpinner) {
    overlayType_ = kTypeSpinner;
  } else if (options & kOptionExclamation) {
    overlayType_ = kTypeExclamation;
  } else if (options & kOptionCross) {
    overlayType_ = kTypeCross;
  } else if (options & kOptionInfo) {
    overlayType_ = kTypeInfo;
  } else if (options & kOptionProgress) {
    overlayType_ = kTypeProgress;
  } else if (options & kOptionTextOnly) {
    overlayType_ = kTypeText;
  } else {
    overlayType_ = kTypeSpinner;
  }

  // Size follows the same pattern: full screen, then bar, then rounded rect, with the bar when
  // none is set.
  if (options & kOptionFullScreen) {
    overlaySize_ = kSizeFullScreen;
  } else if (options & kOptionBar) {
    overlaySize_ = kSizeBar;
  } else if (options & kOptionRoundedRect) {
    overlaySize_ = kSizeRoundedRect;
  } else {
    overlaySize_ = kSizeBar;
  }

  showBlurred_ = !(options & kOptionNoBlur);
  showBackground_ = (options & kOptionShowBackground) != 0;
  // interaction_ is whether the background catches touches. This option clears it so touches reach
  // the root view below, and the tap and swipe flags are then left as they were. Without it, the
  // background blocks touches and those options arm dismissal.
  if (options & kOptionAllowUserInteraction) {
    interaction_ = false;
  } else {
    interaction_ = true;
    userDismissTap_ = (options & kOptionTapToDismiss) != 0;
    userDismissSwipe_ = (options & (kOptionSwipeUpToDismiss | kOptionSwipeDownToDismiss |
                                    kOptionSwipeLeftToDismiss | kOptionSwipeRightToDismiss)) != 0;
  }
  shouldHide_ = (options & kOptionAutoHide) != 0;

  // Defaults come after the type is chosen, because the icon colour depends on it; overlayMake
  // then builds with the text set through setOverlayText.
  setProperties();
  overlayMake(overlayText_);
}

void SimOverlay::setProperties() {
  if (overlayRectSize_.width == 0) overlayRectSize_.width = kDefaultRectSide;
  if (overlayRectSize_.height == 0) overlayRectSize_.height = kDefaultRectSide;
  if (iconSize_.width == 0) iconSize_.width = kDefaultIconSide;
  if (iconSize_.height == 0) iconSize_.height = kDefaultIconSide;
  if (!overlayFont_) overlayFont_ = defaultOverlayFont();
  if (!overlayFontColor_) overlayFontColor_ = gfx::Color::black();
  if (!overlayBackgroundColor_) overlayBackgroundColor_ = gfx::Color::rgb(255, 255, 255);
  // Only an unset icon colour is filled, from the type just chosen.
  if (!overlayIconColor_) overlayIconColor_ = defaultIconColor(overlayType_);
  // Progress restarts at 0 on every show; callers set it after analyzeOptions.
  overlayProgress_ = 0;
  if (overlayType_ == kTypeProgress && !overlayProgressColor_) {
    overlayProgressColor_ = gfx::Color::whiteColor();
  }
}

void SimOverlay::overlayMake(const std::string& text) {
  // overlayCreate makes any missing part; prepareContent then drops those the type does not use.
  overlayCreate();
  // Without a window there is nothing to cover.
  if (!rootView_) return;
  prepareContent();

  // An empty text drops the label, so layout measures no text and labelText returns empty.
  if (!text.empty()) {
    label_->setText(text);
  } else if (label_) {
    label_->removeFromSuperview();
    label_.reset();
  }
  background_->setUserInteractionEnabled(interaction_);
  if (overlayBackgroundColor_) overlay_->setBackgroundColor(*overlayBackgroundColor_);
  addDismissGestures();

  // A null notification means no layout animation, and the keyboard height comes from
  // visibleKeyboardHeight.
  overlayDimensionsWithNotification(nullptr);
  overlayShow();
  // The auto-hide delay is counted from here, so the appear animation runs within it.
  if (shouldHide_) autoHide();
}

void SimOverlay::overlayCreate() {
  // The box is made once per build, and notifications are registered with it, so after
  // overlayDestroy resets it, a new show registers them again.
  if (!overlay_) {
    overlay_ = std::make_shared<ui::View>(gfx::Rect{});
    overlay_->setBackgroundColor(gfx::Color::clear());
    overlay_->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin |
                                  ui::AutoresizingFlexibleBottomMargin);
    overlay_->layer()->setMasksToBounds(true);
    registerNotifications();
  }
  // The root view is resolved here rather than at creation; a null result leaves nothing built
  // beyond the box.
  if (!rootView_) rootView_ = appWindow();
  if (!rootView_) return;

  if (!overlay_->superview()) {
    if (!background_) {
      // The background spans the root view, resizes with it, and starts transparent until
      // overlayShow fades it in.
      background_ = std::make_shared<ui::View>(rootView_->bounds());
      background_->setBackgroundColor(backgroundColor_.value_or(gfx::Color::clear()));
      background_->setAutoresizingMask(ui::AutoresizingFlexibleWidth |
                                       ui::AutoresizingFlexibleHeight);
      background_->setAlpha(0);
    }
    rootView_->addSubview(background_);
    background_->addSubview(overlay_);
  }

  // Each part is made when missing and re-attached when detached, so a later show rebuilds what an
  // earlier one removed.
  if (!spinner_) {
    spinner_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
    spinner_->setColor(gfx::Color::whiteColor());
    spinner_->setHidesWhenStopped(true);
    spinner_->sizeToFit();
  }
  if (!spinner_->superview()) overlay_->addSubview(spinner_);

  if (!icon_) {
    icon_ = std::make_shared<ui::ShapeLayer>();
    // Set without implicit animations, so the fresh layer does not animate into place.
    ui::Transaction::withoutActions([&] {
      icon_->setFrame({0, 0, iconSize_.width, iconSize_.height});
      icon_->setBorderWidth(kSymbolThickness);
      icon_->setCornerRadius(20);
      icon_->setOpacity(1);
      icon_->setStrokeColor(gfx::Color::clear());
      icon_->setLineWidth(0);
      icon_->setStrokeEnd(0);
    });
  }
  if (!icon_->superlayer()) overlay_->layer()->addSublayer(icon_);

  if (!image_) image_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, iconSize_.width, iconSize_.height});
  if (!image_->superview()) overlay_->addSubview(image_);

  if (!label_) {
    label_ = std::make_shared<ui::Label>(gfx::Rect{});
    label_->setFont(*overlayFont_);
    label_->setTextColor(*overlayFontColor_);
    label_->setBackgroundColor(gfx::Color::clear());
    label_->setTextAlignment(gfx::TextAlignment::Center);
    label_->setNumberOfLines(0);
  }
  if (!label_->superview()) overlay_->addSubview(label_);
}

void SimOverlay::prepareContent() {
  const double iw = iconSize_.width;
  const double ih = iconSize_.height;
  switch (overlayType_) {
    case kTypeSpinner:
      removeIcon();
      removeImageView();
      spinner_->startAnimating();
      break;
    case kTypeCheck:
    case kTypeCross:
    case kTypeExclamation:
    case kTypeInfo: {
      // Symbols are drawn in the icon-size rect with no stroke: border and fill take the icon
      // colour, or clear when none is set.
      const gfx::Rect rect{0, 0, iw, ih};
      gfx::Path symbol;
      if (overlayType_ == kTypeCheck) symbol = bezierPathOfCheckSymbol(rect, kSymbolScale, kSymbolThickness);
      if (overlayType_ == kTypeCross) symbol = bezierPathOfCrossSymbol(rect, kSymbolScale, kSymbolThickness);
      if (overlayType_ == kTypeExclamation) symbol = bezierPathOfExcalmationSymbol(rect, kSymbolScale, kSymbolThickness);
      if (overlayType_ == kTypeInfo) symbol = bezierPathOfInfoSymbol(rect, kSymbolScale, kSymbolThickness);
      const auto colour = overlayIconColor_.value_or(gfx::Color::clear());
      ui::Transaction::withoutActions([&] {
        icon_->setStrokeColor(gfx::Color::clear());
        icon_->setLineWidth(0);
        icon_->setStrokeEnd(0);
        icon_->setPath(symbol);
        icon_->setBorderColor(colour);
        icon_->setFillColor(colour);
      });
      removeImageView();
      removeSpinner();
      break;
    }
    // With a 40-point icon: centre (36, 36) and radius 18, so each ring is a 36-point square;
    // layout later moves both rings to the content centre.
    case kTypeProgress: {
      const gfx::Point centre{iw - kRingLineWidth, ih - kRingLineWidth};
      const double radius = (iw - kRingLineWidth) / 2;
      // The grey track is made once and kept until overlayDestroy; it goes under icon_ when icon_
      // is still in the box, else on top.
      if (!ringBgIcon_) {
        ringBgIcon_ = createRingLayer(centre, radius, kRingLineWidth, ringTrackColor());
        if (icon_ && icon_->superlayer() == overlay_->layer().get()) {
          overlay_->layer()->insertSublayerBelow(ringBgIcon_, icon_.get());
        } else {
          overlay_->layer()->addSublayer(ringBgIcon_);
        }
      }
      // Any earlier icon, symbol or ring, gives way to a fresh progress ring above the track.
      removeIcon();
      icon_ = createRingLayer(centre, radius, kRingLineWidth,
                              overlayProgressColor_.value_or(gfx::Color::whiteColor()));
      overlay_->layer()->insertSublayerAbove(icon_, ringBgIcon_.get());
      ui::Transaction::withoutActions([&] {
        icon_->setStrokeEnd(0);
        // The arc is swapped for a circle of the ring's size; with strokeEnd at 0, nothing of it
        // shows until setProgress.
        icon_->setPath(gfx::Path::roundedRect({0, 0, iw - kRingLineWidth, ih - kRingLineWidth},
                                              (iw - kRingLineWidth) / 2));
      });
      removeImageView();
      removeSpinner();
      break;
    }
    case kTypeText:
      removeIcon();
      removeSpinner();
      removeImageView();
      break;
    // Stops and clears frames left by an animated show; the icon image is used only when the view
    // has no image yet.
    case kTypeImage:
      removeIcon();
      removeSpinner();
      if (image_->isAnimating()) image_->stopAnimating();
      imageArray_.clear();
      if (!image_->image()) image_->setImage(iconImage_);
      image_->setAnimationImages({});
      image_->setFrame({0, 0, iw, ih});
      break;
    case kTypeAnimation:
      removeIcon();
      removeSpinner();
      image_->setImage(nullptr);
      image_->setFrame({0, 0, iw, ih});
      image_->setAnimationImages(imageArray_);
      image_->setAnimationDuration(customAnimationDuration_);
      if (!image_->isAnimating()) image_->startAnimating();
      // The image view keeps the frames.
      imageArray_.clear();
      break;
  }
}

void SimOverlay::addDismissGestures() {
  auto onSwipe = fnd::weakCall(*this, &SimOverlay::handleSwipe);
  // Recognisers go on the root view, one per axis, each made once and removed in overlayDestroy;
  // only the directions asked for are set.
  if (userDismissSwipe_) {
    if (!swipeUpDownGesture_ && (options_ & (kOptionSwipeUpToDismiss | kOptionSwipeDownToDismiss))) {
      swipeUpDownGesture_ = std::make_shared<ui::SwipeGestureRecognizer>(onSwipe);
      unsigned direction = 0;
      if (options_ & kOptionSwipeUpToDismiss) direction |= ui::SwipeDirectionUp;
      if (options_ & kOptionSwipeDownToDismiss) direction |= ui::SwipeDirectionDown;
      swipeUpDownGesture_->setDirection(direction);
      rootView_->addGestureRecognizer(swipeUpDownGesture_);
    }
    if (!swipeLeftRightGesture_ && (options_ & (kOptionSwipeLeftToDismiss | kOptionSwipeRightToDismiss))) {
      swipeLeftRightGesture_ = std::make_shared<ui::SwipeGestureRecognizer>(onSwipe);
      unsigned direction = 0;
      if (options_ & kOptionSwipeLeftToDismiss) direction |= ui::SwipeDirectionLeft;
      if (options_ & kOptionSwipeRightToDismiss) direction |= ui::SwipeDirectionRight;
      swipeLeftRightGesture_->setDirection(direction);
      rootView_->addGestureRecognizer(swipeLeftRightGesture_);
    }
  }
  if (userDismissTap_ && !tapGesture_) {
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>(fnd::weakCall(*this, &SimOverlay::handleTap));
    rootView_->addGestureRecognizer(tapGesture_);
  }
}

void SimOverlay::registerNotifications() {
  std::weak_ptr<SimOverlay> weakSelf = weak_from_this();
  // A weak pointer, so the observers do not keep the overlay alive; the notification is passed on
  // for its animation and keyboard height.
  auto relayout = [weakSelf](const fnd::Notification& notification) {
    if (auto self = weakSelf.lock()) self->overlayDimensionsWithNotification(&notification);
  };
  auto& center = fnd::NotificationCenter::defaultCenter();
  for (const char* name : {fnd::kStatusBarOrientationDidChangeNotification,
                           fnd::kKeyboardWillHideNotification, fnd::kKeyboardDidHideNotification,
                           fnd::kKeyboardWillShowNotification, fnd::kKeyboardDidShowNotification}) {
    observers_.push_back(center.addObserver(name, nullptr, relayout));
  }
}

// --- Layout ----------------------------------------------------------------------------

void SimOverlay::overlayDimensionsWithNotification(const fnd::Notification* notification) {
  // There is nothing to lay out until overlayCreate has attached the box to a root view.
  if (!overlay_ || !background_ || !rootView_) return;
  // Text limits and the full-screen and bar sizes come from the screen, not the root view.
  const auto screen = ui::Screen::main().bounds().size;
  const double w = screen.width;
  const double h = screen.height;
  const double ih = iconSize_.height;
  const bool textOnly = overlayType_ == kTypeText;
  const std::string text = labelText();
  const bool hasText = !text.empty();

  // The background follows the root view's current bounds.
  background_->setFrame(rootView_->bounds());

  double tw = 0;
  double th = 0;
  if (hasText) {
    // Text wraps at 200 points in a rounded rect, and at the screen width less 24 otherwise.
    const double maxWidth = overlaySize_ == kSizeRoundedRect ? 200 : w - 24;
    const double maxHeight = ifValueIsValueThenValue(667, 300, h);
    gfx::TextAttributes attributes;
    attributes.font = label_->font();
    const auto measured = gfx::TextLayout::boundingRect(
        gfx::AttributedString(text, attributes), {maxWidth, maxHeight},
        gfx::kDrawingUsesLineFragmentOrigin | gfx::kDrawingUsesFontLeading |
            gfx::kDrawingTruncatesLastLine);
    tw = measured.width();
    th = measured.height();
  }

  gfx::Size box;
  gfx::Rect labelFrame;
  gfx::Point centre;
  double cornerRadius = 0;
  switch (overlaySize_) {
    case kSizeFullScreen: {
      box = {w, h};
      const double x = w / 2 - tw / 2;
      labelFrame = textOnly ? gfx::Rect{x, x, tw, h - 2 * x} : gfx::Rect{x, h / 2 + 16, tw, th};
      centre = hasText ? gfx::Point{w / 2, h / 2 - 14} : gfx::Point{w / 2, h / 2};
      break;
    }
    case kSizeRoundedRect: {
      cornerRadius = 10;
      if (!hasText) {
        // Without text, the box is the set rect size, with the content in its middle.
        box = overlayRectSize_;
        centre = {box.width / 2, box.height / 2};
        break;
      }
      // With a 120 × 22 text-only label and a rect size of 80 × 20 on a 667-high screen: e =
      // max(20, min(62, 643)) = 62, d = max(80, 144) = 144, t = 31, so the label sits at (12, 20).
      const double e = std::max(overlayRectSize_.height,
                                std::min(textOnly ? th + 40 : th + ih + 40, h - 24));
      const double d = std::max(overlayRectSize_.width, tw + 24);
      // With a 30-high icon and a 100 × 100 rect, the same text gives e = max(100, 92) = 100 and t
      // = (100 + 30 + 20) / 2 = 75, so the label top is 64. The icon centre is at y 35, spanning
      // 20 to 50.
      const double t = textOnly ? e / 2 : (e + ih + 20) / 2;
      box = {d, e};
      labelFrame = {d / 2 - tw / 2, t - th / 2, tw, th};
      centre = {d / 2, ih / 2 + 20};
      break;
    }
    default: {
      constexpr double kBarLabelTop = 66;
      double barHeight = 100;
      // A 22-high text gives a 42-point bar alone, or 102 under an icon; the bar is capped at the
      // screen height less 24 once the text plus 20 goes beyond it.
      if (hasText) barHeight = th + 20 > h - 24 ? h - 24 : (textOnly ? th + 20 : th + 80);
      box = {w, barHeight};
      const double x = w / 2 - tw / 2;
      labelFrame = textOnly ? gfx::Rect{x, x, tw, barHeight - 2 * x} : gfx::Rect{x, kBarLabelTop, tw, th};
      // With a text the content sits in the middle of the band above the label.
      centre = hasText ? gfx::Point{w / 2, kBarLabelTop / 2} : gfx::Point{w / 2, barHeight / 2};
      break;
    }
  }
  overlay_->layer()->setCornerRadius(cornerRadius);

  auto applyFrames = [&] {
    overlay_->setFrame({0, 0, box.width, box.height});
    if (label_) label_->setFrame(labelFrame);
  };
  const auto current = overlay_->frame();
  // Animates only when asked and when the box already has a size, so the first layout snaps into
  // place; only notification relayouts take 0.15 s, the rest are instant.
  if ((options_ & kOptionAnimateLayout) && current.width() != 0 && current.height() != 0) {
    ui::ViewAnimation::animate(notification ? kLayoutAnimationDuration : fnd::Seconds(0), applyFrames);
  } else {
    applyFrames();
  }

  ui::Transaction::withoutActions([&] {
    if (icon_) icon_->setPosition(centre);
    if (ringBgIcon_) ringBgIcon_->setPosition(centre);
    if (spinner_) spinner_->setCenter(centre);
    if (image_) image_->setCenter(centre);
  });

  const double keyboard = notification ? keyboardHeightIn(*notification) : visibleKeyboardHeight();
  const auto parent = overlay_->superview()->bounds().size;
  // The box centres in the space above the keyboard: a 667-high parent with a 216-high keyboard
  // puts it at y 225.5.
  overlay_->setCenter({parent.width / 2, (parent.height - keyboard) / 2});
}

double SimOverlay::visibleKeyboardHeight() {
  const auto& keyboard = ui::Keyboard::shared();
  // Counts the keyboard only while it is visible and in a window.
  return keyboard->isVisible() && keyboard->window() ? keyboard->bounds().height() : 0;
}

// --- Appearing and hiding --------------------------------------------------------------

void SimOverlay::overlayShow() {
  // Showing again while registered does nothing; registering keeps the overlay alive without any
  // caller holding it.
  if (isRegistered(this)) return;
  registry().push_back(shared_from_this());
  overlay_->setAlpha(0);
  const std::string text = labelText();
  postNotification(kWillAppearNotification, text);
  // Starts transparent and 1.4 times larger; the animation scales by 1/1.4, back to the starting
  // transform.
  overlay_->setTransform(overlay_->transform().scaled(kAppearScale, kAppearScale));
  auto self = shared_from_this();
  ui::ViewAnimation::animate(
      showDuration_, fnd::Seconds(0), ui::ViewAnimationOptionAllowUserInteraction,
      [self] {
        self->overlay_->setTransform(self->overlay_->transform().scaled(1 / kAppearScale, 1 / kAppearScale));
        self->overlay_->setAlpha(1);
        self->background_->setAlpha(1);
      },
      [self, text](bool) {
        // After the fade-in come did-appear, then a screen change and an announcement of the text
        // for accessibility.
        self->postNotification(kDidAppearNotification, text);
        auto& center = fnd::NotificationCenter::defaultCenter();
        center.post(fnd::kAccessibilityScreenChangedNotification);
        center.post(fnd::kAccessibilityAnnouncementNotification, nullptr, fnd::Json(text));
      });
}

void SimOverlay::autoHide() {
  // Counts UTF-16 units: six characters give 0.8 + 0.24 = 1.04 s.
  const auto characters = static_cast<double>(fnd::utf16Length(labelText()));
  const fnd::Seconds delay = kAutoHideBase + kAutoHidePerCharacter * characters;
  willAutoHide_ = true;
  if (autoHideTimer_) autoHideTimer_->cancel();
  std::weak_ptr<SimOverlay> weakSelf = weak_from_this();
  autoHideTimer_ = fnd::mainQueue().after(delay, [weakSelf] {
    auto self = weakSelf.lock();
    // willAutoHide_ is cleared by any other hide or re-show, so a stale firing does nothing.
    if (!self || !self->willAutoHide_) return;
    self->willAutoHide_ = false;
    self->hideOverlayWithCompletionBlock(self->completionBlock_);
  });
}

// hideOverlay passes no block; hideOverlayWithCompletion and the auto-hide, tap and swipe paths
// pass completionBlock_.
void SimOverlay::hideOverlay() { overlayHideWithCompletionBlock(nullptr); }

void SimOverlay::hideOverlayWithCompletion() { overlayHideWithCompletionBlock(completionBlock_); }

void SimOverlay::hideOverlayWithCompletionBlock(CompletionBlock block) {
  overlayHideWithCompletionBlock(std::move(block));
}

void SimOverlay::overlayHideWithCompletionBlock(CompletionBlock block) {
  // A hide already under way finishes alone: its block is the one that runs.
  if (!isRegistered(this) || willHide_) return;
  willAutoHide_ = false;
  if (autoHideTimer_) autoHideTimer_->cancel();
  // willHide_ stays set for the whole fade, which is when repeated hides are refused.
  willHide_ = true;
  const std::string text = labelText();
  postNotification(kWillDisappearNotification, text);
  auto self = shared_from_this();
  ui::ViewAnimation::animate(
      kHideDuration, fnd::Seconds(0),
      ui::ViewAnimationOptionLayoutSubviews | ui::ViewAnimationOptionAllowUserInteraction,
      [self] {
        self->overlay_->setTransform(self->overlay_->transform().scaled(kAppearScale, kAppearScale));
        self->overlay_->setAlpha(0);
        self->background_->setAlpha(0);
      },
      [self, text, block = std::move(block)](bool finished) {
        // After the fade: leave the registry, tear down the views, post notifications, then run
        // the block with the animation's finished flag. The closure holds self until then.
        unregister(self.get());
        self->willHide_ = false;
        self->overlayDestroy();
        fnd::NotificationCenter::defaultCenter().post(fnd::kAccessibilityScreenChangedNotification);
        self->postNotification(kDidDisappearNotification, text);
        if (block) block(finished);
      });
}

// Drops the observer handles, removes the gesture recognisers from the root view, stops layer
// animations, then detaches and drops every view and layer. rootView_ is kept, so a later
// analyzeOptions shows into the same root.
void SimOverlay::overlayDestroy() {
  observers_.clear();
  if (rootView_) {
    for (const ui::GestureRecognizer* recognizer :
         {static_cast<ui::GestureRecognizer*>(tapGesture_.get()),
          static_cast<ui::GestureRecognizer*>(swipeUpDownGesture_.get()),
          static_cast<ui::GestureRecognizer*>(swipeLeftRightGesture_.get())}) {
      if (recognizer) rootView_->removeGestureRecognizer(recognizer);
    }
  }
  tapGesture_.reset();
  swipeUpDownGesture_.reset();
  swipeLeftRightGesture_.reset();

  if (overlay_) overlay_->layer()->removeAllAnimations();
  if (background_) background_->layer()->removeAllAnimations();
  if (label_) label_->removeFromSuperview();
  label_.reset();
  if (image_) {
    image_->stopAnimating();
    image_->removeFromSuperview();
  }
  image_.reset();
  removeSpinner();
  if (overlay_) overlay_->removeFromSuperview();
  overlay_.reset();
  removeIcon();
  if (ringBgIcon_) ringBgIcon_->removeFromSuperlayer();
  ringBgIcon_.reset();
  if (background_) background_->removeFromSuperview();
  background_.reset();
}

void SimOverlay::handleTap() {
  if (userDismissTap_) overlayHideWithCompletionBlock(completionBlock_);
}

void SimOverlay::handleSwipe() {
  if (userDismissSwipe_) overlayHideWithCompletionBlock(completionBlock_);
}

void SimOverlay::hideOverlayInView(const std::shared_ptr<ui::View>& view) {
  hideOverlayInView(view, true);
}

void SimOverlay::hideOverlayInView(const std::shared_ptr<ui::View>& view, bool includeSubview) {
  // Hiding changes the registry only when a fade ends, but work on a copy all the same.
  for (const auto& overlay : shownOverlays()) {
    const auto& root = overlay->rootView_;
    // A null view matches every overlay; with includeSubview, a root at or under the view matches,
    // and without it only that exact root.
    const bool matches = !view || (includeSubview ? root && root->isDescendantOf(view.get()) : root == view);
    if (matches) overlay->hideOverlay();
  }
}

std::vector<std::shared_ptr<SimOverlay>> SimOverlay::shownOverlays() { return registry(); }

// --- Helpers ---------------------------------------------------------------------------

std::string SimOverlay::labelText() const { return label_ ? label_->text() : std::string(); }

void SimOverlay::postNotification(const char* name, const std::string& text) const {
  fnd::Json userInfo;
  // The label text goes under kLabelTextUserInfoKey only when there is any.
  if (!text.empty()) userInfo = fnd::Json{{kLabelTextUserInfoKey, text}};
  fnd::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

// Detaching and dropping parts here is what lets overlayCreate build them afresh next time.
void SimOverlay::removeIcon() {
  if (icon_) icon_->removeFromSuperlayer();
  icon_.reset();
}

void SimOverlay::removeSpinner() {
  if (spinner_) {
    spinner_->stopAnimating();
    spinner_->removeFromSuperview();
  }
  spinner_.reset();
}

void SimOverlay::removeImageView() {
  if (image_) image_->removeFromSuperview();
  image_.reset();
}

// --- Content ---------------------------------------------------------------------------

void SimOverlay::setOverlayProgress(double progress) {
  // Clamped to at most 1, stored, then applied with animation.
  overlayProgress_ = std::min(progress, 1.0);
  setProgress(overlayProgress_, true);
}

void SimOverlay::setProgress(double progress, bool animated) {
  // Does nothing for other types, or before prepareContent has made the ring.
  if (overlayType_ != kTypeProgress || !icon_) return;
  std::weak_ptr<SimOverlay> weakSelf = weak_from_this();
  ui::Transaction::begin();
  // The completed notification is posted when the transaction's animations end, and only for a
  // progress of 1 or more.
  ui::Transaction::setCompletionBlock([weakSelf, progress] {
    auto self = weakSelf.lock();
    if (self && progress >= 1) self->postNotification(kProgressCompletedNotification, self->labelText());
  });
  if (animated) {
    icon_->setStrokeEnd(progress);
  } else {
    ui::Transaction::withoutActions([&] { icon_->setStrokeEnd(progress); });
  }
  ui::Transaction::commit();
}

std::shared_ptr<ui::ShapeLayer> SimOverlay::createRingLayer(gfx::Point center, double radius,
                                                            double lineWidth, gfx::Color color) {
  auto ring = std::make_shared<ui::ShapeLayer>();
  ui::Transaction::withoutActions([&] {
    ring->setContentsScale(ui::Screen::main().scale());
    // The frame is a square of side 2r centred on center; the path is a full circle of radius r
    // about the layer's middle, starting at −π/2.
    ring->setFrame({center.x - radius, center.y - radius, 2 * radius, 2 * radius});
    ring->setPath(gfx::Path::arc({radius, radius}, radius, -std::numbers::pi / 2,
                                 3 * std::numbers::pi / 2, true));
    ring->setFillColor(gfx::Color::clear());
    ring->setStrokeColor(color);
    ring->setLineWidth(lineWidth);
    // Round caps on a stroke-only ring, so strokeEnd draws a growing arc from its start.
    ring->setLineCap(gfx::LineCap::Round);
    ring->setLineJoin(gfx::LineJoin::Bevel);
  });
  return ring;
}

gfx::Path SimOverlay::bezierPathOfCheckSymbol(const gfx::Rect& rect, double scale, double thick) {
  double wc = 0;
  double g = 0;
  // A 32 : 25 width-to-height ratio, taken from the scaled height when the rect is taller than
  // wide, else from the scaled width: a 30 × 30 rect at 0.5 gives wc 15 and g 11.72.
  if (rect.height() > rect.width()) {
    g = rect.height() * scale;
    wc = g * 32 / 25;
  } else {
    wc = rect.width() * scale;
    g = wc * 25 / 32;
  }
  const double left = rect.x() + (rect.width() - wc) / 2;
  const double top = rect.y() + (rect.height() - g) / 2;
  // m is the thickness along the 45° diagonal, 4 / √2 ≈ 2.83. With wc 15 and g 11.72 this gives o
  // ≈ 6.11 and d ≈ 5.61, measured from (7.5, 9.14).
  const double m = thick / std::numbers::sqrt2;
  const double o = wc - (g - m);
  const double d = g - o;
  auto at = [&](double x, double y) { return gfx::Point{left + x, top + y}; };
  gfx::Path path;
  path.moveTo(at(0, d));
  path.lineTo(at(m, d - m));
  path.lineTo(at(o, g - thick * std::numbers::sqrt2));
  path.lineTo(at(wc - m, 0));
  path.lineTo(at(wc, m));
  path.lineTo(at(o, g));
  path.close();
  return path;
}

namespace {

// The square the cross, exclamation and info symbols are drawn in.
struct SymbolBox {
  double w, h, left, top;
  gfx::Point at(double x, double y) const { return {left + x, top + y}; }
};

// w and h are the scaled rect; left and top centre a square of the shorter scaled side. A 30 × 30
// rect at 0.5 gives 15 and 15, from (7.5, 7.5).
SymbolBox symbolBox(const gfx::Rect& rect, double scale) {
  const double w = rect.width() * scale;
  const double h = rect.height() * scale;
  const double side = std::min(w, h);
  return {w, h, rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2};
}

}  // namespace

gfx::Path SimOverlay::bezierPathOfCrossSymbol(const gfx::Rect& rect, double scale, double thick) {
  const auto b = symbolBox(rect, scale);
  // f = thickness / √2, the 45° offset that gives the bars their width.
  const double f = thick / std::numbers::sqrt2;
  const double w = b.w;
  const double h = b.h;
  gfx::Path path;
  path.moveTo(b.at(0, f));
  // Twelve corners outline two crossing bars; the inner four sit f from the centre of the box.
  for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
           {f, 0}, {w / 2, h / 2 - f}, {w - f, 0}, {w, f}, {w / 2 + f, h / 2}, {w, h - f},
           {w - f, h}, {w / 2, h / 2 + f}, {f, h}, {0, h - f}, {w / 2 - f, h / 2}}) {
    path.lineTo(b.at(x, y));
  }
  path.close();
  return path;
}

gfx::Path SimOverlay::bezierPathOfExcalmationSymbol(const gfx::Rect& rect, double scale, double thick) {
  const auto b = symbolBox(rect, scale);
  const double w = b.w;
  const double h = b.h;
  gfx::Path path;
  path.moveTo(b.at(w / 2 - thick / 2, 0));
  path.lineTo(b.at(w / 2 + thick / 2, 0));
  // The bar runs from the top to 7/12 of the height: 8.75 of 15.
  path.lineTo(b.at(w / 2 + thick / 2, 7 * h / 12));
  path.lineTo(b.at(w / 2 - thick / 2, 7 * h / 12));
  path.lineTo(b.at(w / 2 - thick / 2, 0));
  const auto dot = b.at(w / 2, 2 * h / 3 + 3 * thick / 2);
  // Start at the circle's rightmost point, so the dot is its own subpath with no line from the
  // bar.
  path.moveTo({dot.x + thick, dot.y});
  path.addArc(dot, thick, 0, 2 * std::numbers::pi, true);
  path.close();
  return path;
}

gfx::Path SimOverlay::bezierPathOfInfoSymbol(const gfx::Rect& rect, double scale, double thick) {
  const auto b = symbolBox(rect, scale);
  const double w = b.w;
  const double h = b.h;
  gfx::Path path;
  // The dot sits 2 × thickness above the bar's top, which is at 5/12 of the height.
  const auto dot = b.at(w / 2, 5 * h / 12 - 2 * thick);
  path.moveTo({dot.x + thick, dot.y});
  path.addArc(dot, thick, 0, 2 * std::numbers::pi, true);
  // The bar runs from 5/12 of the height to the bottom.
  path.moveTo(b.at(w / 2 - thick / 2, 5 * h / 12));
  path.lineTo(b.at(w / 2 + thick / 2, 5 * h / 12));
  path.lineTo(b.at(w / 2 + thick / 2, h));
  path.lineTo(b.at(w / 2 - thick / 2, h));
  path.lineTo(b.at(w / 2 - thick / 2, 5 * h / 12));
  path.close();
  return path;
}
