#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"

namespace fnd {
class Cancellable;
struct Notification;
}  // namespace fnd

namespace gfx {
class Image;
class Path;
}  // namespace gfx

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class ShapeLayer;
class SwipeGestureRecognizer;
class TapGestureRecognizer;
class View;
}  // namespace ui

// A box with one kind of content and an optional text, shown over a root view (a screen's
// view, else the app's window) on a backdrop that may dim it and swallow its touches.
// Callers fire and forget: a shown overlay keeps itself alive in a registry until its hide
// ends, so it can be hidden by root view alone. Configure a fresh overlay, then show it
// with one option word. Main thread only.
class SimOverlay : public std::enable_shared_from_this<SimOverlay> {
 public:
  // The option word's bits.
  enum Option : long {
    kOptionNoBlur = 0x1,
    kOptionShowBackground = 0x2,
    kOptionAllowUserInteraction = 0x4,  // touches pass through; the dismissal bits are ignored
    kOptionAutoHide = 0x8,
    kOptionSpinner = 0x10,
    kOptionCheck = 0x100,
    kOptionExclamation = 0x200,
    kOptionCross = 0x400,
    kOptionInfo = 0x800,
    kOptionProgress = 0x1000,
    kOptionTextOnly = 0x2000,
    kOptionFullScreen = 0x4000,
    kOptionBar = 0x8000,
    kOptionRoundedRect = 0x10000,
    kOptionTapToDismiss = 0x20000,
    kOptionSwipeUpToDismiss = 0x40000,
    kOptionSwipeDownToDismiss = 0x80000,
    kOptionSwipeLeftToDismiss = 0x100000,
    kOptionSwipeRightToDismiss = 0x200000,
    kOptionAnimateLayout = 0x400000,
  };

  enum Type : int {
    kTypeSpinner = 0,
    kTypeCheck = 1,
    kTypeCross = 2,
    kTypeExclamation = 3,
    kTypeInfo = 4,
    kTypeProgress = 5,
    kTypeText = 6,
    kTypeImage = 7,
    kTypeAnimation = 8,
  };

  enum Size : int { kSizeFullScreen = 0, kSizeBar = 1, kSizeRoundedRect = 2 };

  using CompletionBlock = std::function<void(bool finished)>;

  SimOverlay();
  ~SimOverlay();
  SimOverlay(const SimOverlay&) = delete;
  SimOverlay& operator=(const SimOverlay&) = delete;

  // Configuration, read when shown.
  const std::shared_ptr<ui::View>& rootView() const { return rootView_; }
  void setRootView(std::shared_ptr<ui::View> view) { rootView_ = std::move(view); }
  // Nothing shows the backdrop's colour when it is unset.
  std::optional<gfx::Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<gfx::Color> c) { backgroundColor_ = c; }
  std::optional<gfx::Font> overlayFont() const { return overlayFont_; }
  void setOverlayFont(std::optional<gfx::Font> f) { overlayFont_ = std::move(f); }
  std::optional<gfx::Color> overlayBackgroundColor() const { return overlayBackgroundColor_; }
  void setOverlayBackgroundColor(std::optional<gfx::Color> c) { overlayBackgroundColor_ = c; }
  std::optional<gfx::Color> overlayFontColor() const { return overlayFontColor_; }
  void setOverlayFontColor(std::optional<gfx::Color> c) { overlayFontColor_ = c; }
  std::optional<gfx::Color> overlayIconColor() const { return overlayIconColor_; }
  void setOverlayIconColor(std::optional<gfx::Color> c) { overlayIconColor_ = c; }
  std::optional<gfx::Color> overlayProgressColor() const { return overlayProgressColor_; }
  void setOverlayProgressColor(std::optional<gfx::Color> c) { overlayProgressColor_ = c; }
  const std::vector<std::shared_ptr<const gfx::Image>>& imageArray() const { return imageArray_; }
  void setImageArray(std::vector<std::shared_ptr<const gfx::Image>> frames) { imageArray_ = std::move(frames); }
  // Empty shows no label.
  const std::string& overlayText() const { return overlayText_; }
  void setOverlayText(std::string text) { overlayText_ = std::move(text); }
  const std::shared_ptr<const gfx::Image>& iconImage() const { return iconImage_; }
  void setIconImage(std::shared_ptr<const gfx::Image> image) { iconImage_ = std::move(image); }
  fnd::Seconds customAnimationDuration() const { return customAnimationDuration_; }
  void setCustomAnimationDuration(fnd::Seconds d) { customAnimationDuration_ = d; }
  // Zero dimensions become 30 when shown.
  gfx::Size iconSize() const { return iconSize_; }
  void setIconSize(gfx::Size s) { iconSize_ = s; }
  // The least size of the rounded box; zero dimensions become 100 when shown.
  gfx::Size overlayRectSize() const { return overlayRectSize_; }
  void setOverlayRectSize(gfx::Size s) { overlayRectSize_ = s; }
  fnd::Seconds showDuration() const { return showDuration_; }
  void setShowDuration(fnd::Seconds d) { showDuration_ = d; }
  // Handed to the hides the overlay starts by itself (automatic, tap, swipe).
  void setCompletionBlock(CompletionBlock block) { completionBlock_ = std::move(block); }

  // What the option word made of it.
  long options() const { return options_; }
  int overlayType() const { return overlayType_; }
  int overlaySize() const { return overlaySize_; }
  bool interaction() const { return interaction_; }
  bool showBlurred() const { return showBlurred_; }
  bool showBackground() const { return showBackground_; }
  bool shouldHide() const { return shouldHide_; }
  bool willAutoHide() const { return willAutoHide_; }
  bool willHide() const { return willHide_; }
  bool userDismissTap() const { return userDismissTap_; }
  bool userDismissSwipe() const { return userDismissSwipe_; }
  double overlayProgress() const { return overlayProgress_; }

  // The parts, while they exist.
  const std::shared_ptr<ui::View>& background() const { return background_; }
  const std::shared_ptr<ui::View>& overlay() const { return overlay_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }
  const std::shared_ptr<ui::ImageView>& image() const { return image_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const std::shared_ptr<ui::ShapeLayer>& icon() const { return icon_; }
  const std::shared_ptr<ui::ShapeLayer>& ringBgIcon() const { return ringBgIcon_; }
  const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
  const std::shared_ptr<ui::SwipeGestureRecognizer>& swipeUpDownGesture() const { return swipeUpDownGesture_; }
  const std::shared_ptr<ui::SwipeGestureRecognizer>& swipeLeftRightGesture() const { return swipeLeftRightGesture_; }

  // Reads the option word, fills the defaults, builds, lays out and shows the overlay.
  // `image` asks for the still picture, `imageArray` for the frame animation.
  void analyzeOptions(long options, bool image, bool imageArray);

  // Hides with no block, with the completion block, or with the given one. Only the first
  // hide of a shown overlay does anything; its block runs once, when the fade ends.
  void hideOverlay();
  void hideOverlayWithCompletion();
  void hideOverlayWithCompletionBlock(CompletionBlock block);

  // Hides every shown overlay whose root view is `view` or (includeSubview) lies under it;
  // a null view hides them all.
  static void hideOverlayInView(const std::shared_ptr<ui::View>& view);
  static void hideOverlayInView(const std::shared_ptr<ui::View>& view, bool includeSubview);
  // The overlays shown now, in the order they appeared.
  static std::vector<std::shared_ptr<SimOverlay>> shownOverlays();

  // Lays the overlay out for the screen, its text and the keyboard (from the notification,
  // or the keyboard on screen when there is none).
  void overlayDimensionsWithNotification(const fnd::Notification* notification);
  // The height of the keyboard on screen, 0 without one.
  static double visibleKeyboardHeight();

  // Content.
  // Values above 1 count as 1; draws the ring (progress type only).
  void setOverlayProgress(double progress);
  void setProgress(double progress, bool animated);
  static std::shared_ptr<ui::ShapeLayer> createRingLayer(gfx::Point center, double radius,
                                                         double lineWidth, gfx::Color color);
  // Closed filled outlines of the symbols, centred in `rect`, `scale` of its size.
  static gfx::Path bezierPathOfCheckSymbol(const gfx::Rect& rect, double scale, double thick);
  static gfx::Path bezierPathOfCrossSymbol(const gfx::Rect& rect, double scale, double thick);
  static gfx::Path bezierPathOfExcalmationSymbol(const gfx::Rect& rect, double scale, double thick);
  static gfx::Path bezierPathOfInfoSymbol(const gfx::Rect& rect, double scale, double thick);

  // The rule of three: b × c / a.
  static double ifValueIsValueThenValue(double a, double b, double c) { return b * c / a; }

  // Notification names and the user-info key of the label's text.
  static constexpr const char* kWillAppearNotification = "SimOverlayWillAppearNotification";
  static constexpr const char* kDidAppearNotification = "SimOverlayDidAppearNotification";
  static constexpr const char* kWillDisappearNotification = "SimOverlayWillDisappearNotification";
  static constexpr const char* kDidDisappearNotification = "SimOverlayDidDisappearNotification";
  static constexpr const char* kProgressCompletedNotification = "SimOverlayProgressCompletedNotification";
  static constexpr const char* kLabelTextUserInfoKey = "SimOverlayLabelTextUserInfoKey";

 private:
  void setProperties();
  void overlayMake(const std::string& text);
  void overlayCreate();
  void prepareContent();
  void addDismissGestures();
  void registerNotifications();
  void overlayShow();
  void autoHide();
  void overlayHideWithCompletionBlock(CompletionBlock block);
  void overlayDestroy();
  void handleTap();
  void handleSwipe();
  std::string labelText() const;
  void postNotification(const char* name, const std::string& text) const;
  void removeIcon();
  void removeSpinner();
  void removeImageView();

  // Configuration.
  std::shared_ptr<ui::View> rootView_;
  std::optional<gfx::Color> backgroundColor_;
  std::optional<gfx::Font> overlayFont_;
  std::optional<gfx::Color> overlayBackgroundColor_;
  std::optional<gfx::Color> overlayFontColor_;
  std::optional<gfx::Color> overlayIconColor_;
  std::optional<gfx::Color> overlayProgressColor_;
  std::vector<std::shared_ptr<const gfx::Image>> imageArray_;
  std::string overlayText_;
  std::shared_ptr<const gfx::Image> iconImage_;
  fnd::Seconds customAnimationDuration_{0};
  gfx::Size iconSize_;
  gfx::Size overlayRectSize_;
  fnd::Seconds showDuration_{0.15};
  CompletionBlock completionBlock_;

  // State.
  long options_ = 0;
  int overlayType_ = kTypeSpinner;
  int overlaySize_ = kSizeBar;
  bool interaction_ = false;
  bool showBlurred_ = false;
  bool showBackground_ = false;
  bool shouldHide_ = false;
  bool willAutoHide_ = false;
  bool willHide_ = false;
  bool userDismissTap_ = false;
  bool userDismissSwipe_ = false;
  double overlayProgress_ = 0;
  std::shared_ptr<fnd::Cancellable> autoHideTimer_;
  std::vector<std::shared_ptr<void>> observers_;

  // Parts.
  std::shared_ptr<ui::View> background_;
  std::shared_ptr<ui::View> overlay_;
  std::shared_ptr<ui::ActivityIndicatorView> spinner_;
  std::shared_ptr<ui::ImageView> image_;
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::ShapeLayer> icon_;
  std::shared_ptr<ui::ShapeLayer> ringBgIcon_;
  std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
  std::shared_ptr<ui::SwipeGestureRecognizer> swipeUpDownGesture_;
  std::shared_ptr<ui::SwipeGestureRecognizer> swipeLeftRightGesture_;
};
