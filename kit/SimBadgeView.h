#pragma once
#include <cstddef>
#include <memory>

#include "ui/Button.h"

// A round red count badge that takes no touches. It starts as a plain red dot; a count
// widens it to the right from where it stands, and a count of 0 after another makes it
// vanish (width 0).
class SimBadgeView : public ui::Button {
 public:
  // Made through the factories, which set up the title.
  using ui::Button::Button;
  // 14 × 14.
  static std::shared_ptr<SimBadgeView> make();
  static std::shared_ptr<SimBadgeView> make(const gfx::Rect& frame);
  // A dot of the size, and the 8 × 8 dot.
  static std::shared_ptr<SimBadgeView> pointItemWithSize(gfx::Size size);
  static std::shared_ptr<SimBadgeView> pointItem();

  std::ptrdiff_t index() const { return index_; }
  void setIndex(std::ptrdiff_t index);
  // Right edge `rightMargin` in from the view's width, top at `topMargin`, then added.
  void addToView(ui::View& view, double rightMargin, double topMargin);

  // Never shows a highlight.
  void setHighlighted(bool highlighted) override;
  std::string className() const override { return "SimBadgeView"; }

 private:
  std::ptrdiff_t index_ = 0;
};
