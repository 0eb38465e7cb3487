#pragma once
#include <string>

#include "ui/ScrollView.h"

// The strip of buttons at the foot of the app alert box; it scrolls sideways when the
// buttons are wider than the box, and can draw a hairline along its top.
class QLAlertButtonContainerView : public ui::ScrollView {
 public:
  static inline const gfx::Color kTopLineColor = gfx::Color::rgb(216, 216, 216);

  explicit QLAlertButtonContainerView(const gfx::Rect& frame = {});

  bool defaultTopLineVisible() const { return defaultTopLineVisible_; }
  void setDefaultTopLineVisible(bool visible);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "QLAlertButtonContainerView"; }

 private:
  bool defaultTopLineVisible_ = false;
};
