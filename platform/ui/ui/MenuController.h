#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/Responder.h"

namespace ui {

class View;

// The edit menu (Copy) over a target rectangle. It shows only the commands the first
// responder can perform, and not at all when there are none; choosing a command sends it to
// the first responder and hides the menu. Main thread only.
class MenuController {
 public:
  static MenuController& shared();

  // `rect` in `view`'s coordinates.
  void setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view);
  const gfx::Rect& targetRect() const { return targetRect_; }
  std::shared_ptr<View> targetView() const { return targetView_.lock(); }

  bool isMenuVisible() const { return visible_; }
  void setMenuVisible(bool visible, bool animated);
  // The commands shown now, in order.
  std::vector<EditAction> visibleItems() const;
  static std::string titleForAction(EditAction action);

  // False, doing nothing, when the menu does not show the command.
  bool performAction(EditAction action);

 private:
  gfx::Rect targetRect_;
  std::weak_ptr<View> targetView_;
  bool visible_ = false;
};

}  // namespace ui
