#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

// The plate behind the app alert box's card: a dark translucent plate under a white layer
// that becomes slightly see-through once the box has come in, so the app behind tints it.
class QLBlurView : public ui::View {
 public:
  static inline const gfx::Color kPlateColor = gfx::Color::rgb(0, 0, 0, 0.5);
  static constexpr double kBlurredAlpha = 0.96;
  static constexpr double kBlurDuration = 0.3;

  static std::shared_ptr<QLBlurView> make(const gfx::Rect& frame);
  explicit QLBlurView(const gfx::Rect& frame);

  const std::shared_ptr<ui::View>& toolbar() const { return toolbar_; }
  const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }

  void setFrame(const gfx::Rect& frame) override;
  // Lets the dark plate show through the white layer.
  void blur();

  std::string className() const override { return "QLBlurView"; }

 private:
  std::shared_ptr<ui::View> toolbar_;
  std::shared_ptr<ui::View> backgroundView_;
};
