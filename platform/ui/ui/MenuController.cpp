/*
 * Implements the shared edit menu. Its items are worked out afresh from the application's first
 * responder on every call, so showing the menu and performing a command both check what that
 * responder can do at that moment.
 */
#include "ui/MenuController.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/View.h"

namespace ui {

namespace {
// Candidate commands in display order; visibleItems keeps only those the responder accepts.
constexpr EditAction kAllActions[] = {EditAction::Copy};
}  // namespace

MenuController& MenuController::shared() {
  static MenuController controller;
  return controller;
}

void MenuController::setTargetRect(const gfx::Rect& rect, const std::shared_ptr<View>& view) {
  targetRect_ = rect;
  targetView_ = view;
}

void MenuController::setMenuVisible(bool visible, bool /*animated*/) {
  visible_ = visible;
  // A request to show with nothing to offer leaves the menu hidden.
  if (visible_ && visibleItems().empty()) visible_ = false;
}

std::vector<EditAction> MenuController::visibleItems() const {
  std::vector<EditAction> items;
  auto responder = Application::shared().firstResponder();
  if (!responder) return items;
  for (EditAction action : kAllActions)
    if (responder->canPerformAction(action)) items.push_back(action);
  return items;
}

std::string MenuController::titleForAction(EditAction action) {
  switch (action) {
    case EditAction::Copy: return "拷贝";
  }
  return {};
}

bool MenuController::performAction(EditAction action) {
  if (!visible_) return false;
  auto items = visibleItems();
  // Checked again here, because the responder may have changed since the menu was shown.
  if (std::find(items.begin(), items.end(), action) == items.end()) return false;
  visible_ = false;
  auto responder = Application::shared().firstResponder();
  switch (action) {
    case EditAction::Copy: responder->copy(); break;
  }
  return true;
}

}  // namespace ui
