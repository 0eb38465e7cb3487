#pragma once
#include "fnd/Clock.h"
#include "gfx/Color.h"
#include "ui/View.h"

namespace ui {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// The spinning wheel: twelve spokes whose brightest one turns once a second on the clock
// while animating. Hidden while stopped when hidesWhenStopped (the default).
class ActivityIndicatorView : public View {
 public:
  explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);

  ActivityIndicatorViewStyle style() const { return style_; }
  void setStyle(ActivityIndicatorViewStyle s);
  // White for the white styles, grey otherwise, unless set.
  gfx::Color color() const { return color_; }
  void setColor(gfx::Color c);
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool h);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  // The spoke drawn brightest now (0 at twelve o'clock, clockwise).
  int leadingSpoke() const;

  gfx::Size sizeThatFits(gfx::Size size) const override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "ActivityIndicatorView"; }

 private:
  ActivityIndicatorViewStyle style_;
  gfx::Color color_;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
  fnd::Seconds startTime_{0};
};

}  // namespace ui
