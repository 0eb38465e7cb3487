#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/Label.h"

namespace ui {
class LongPressGestureRecognizer;
}  // namespace ui

// A label placed at the top, middle or bottom of its bounds, with a Copy menu on a long
// press (1 s) when enabled. While the menu is off the label takes no touches at all.
class QLLabel : public ui::Label {
 public:
  enum VerticalAlignment : int { kNone = 0, kTop = 1, kMiddle = 2, kBottom = 3 };

  using ui::Label::Label;

  // Made the first time the menu is switched either way, then only switched.
  const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressGestureRecognizer() const {
    return longPress_;
  }
  // kNone keeps the label's own placement (vertically centred).
  int verticalAlignment() const { return verticalAlignment_; }
  void setVerticalAlignment(int alignment);
  bool menuEnabled() const { return menuEnabled_; }
  void setMenuEnabled(bool enabled);
  // The text to copy; the label's text when unset.
  void setDidSelectCopyMenu(std::function<std::string()> block) { didSelectCopyMenu_ = std::move(block); }

  // First responder while the menu is on, so the menu has someone to send Copy to.
  bool canBecomeFirstResponder() const override { return menuEnabled_; }
  bool canPerformAction(ui::EditAction action) const override { return action == ui::EditAction::Copy; }
  void copy() override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  std::string className() const override { return "QLLabel"; }

 private:
  void didLongPressSelf();

  std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
  int verticalAlignment_ = kNone;
  bool menuEnabled_ = false;
  std::function<std::string()> didSelectCopyMenu_;
};
