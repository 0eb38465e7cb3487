#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {
class ActivityIndicatorView;
}  // namespace ui

namespace progressoverlay {

// An indeterminate progress indicator over a view while something loads: it covers the
// whole view (following its size), so the view below takes no touches meanwhile, and shows
// a dark rounded box with a spinning wheel in its middle. Shown and hidden at once or
// fading over kFadeDuration on the clock; a hidden overlay leaves its view.
class ProgressOverlay : public ui::View {
 public:
  static constexpr double kFadeDuration = 0.3;
  static constexpr double kBoxMargin = 20;
  static constexpr double kBoxCornerRadius = 5;

  // Adds a new overlay on top of `view` and shows it.
  static std::shared_ptr<ProgressOverlay> showOverlayAddedTo(ui::View& view, bool animated);
  // Hides the topmost overlay of `view` that is not already leaving; false when there is none.
  static bool hideOverlayForView(ui::View& view, bool animated);
  // The topmost overlay of `view` that is not leaving, if any.
  static std::shared_ptr<ProgressOverlay> overlayForView(const ui::View& view);

  explicit ProgressOverlay(const gfx::Rect& frame = {});

  void show(bool animated);
  // Leaves the superview at once, or when the fade ends.
  void hide(bool animated);
  bool isLeaving() const { return leaving_; }

  const std::shared_ptr<ui::View>& box();
  const std::shared_ptr<ui::ActivityIndicatorView>& indicator();

  void layoutSubviews() override;
  std::string className() const override { return "ProgressOverlay"; }

 private:
  std::shared_ptr<ui::View> box_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
  std::uint64_t fadeSerial_ = 0;
  bool leaving_ = false;
};

}  // namespace progressoverlay
