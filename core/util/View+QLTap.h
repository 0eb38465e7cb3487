#pragma once
#include <memory>

#include "ui/GestureRecognizer.h"

namespace ui {
class TapGestureRecognizer;
class View;
}  // namespace ui

// Adds a tap recognizer that runs `action` while `target` lives, with the view as its
// delegate (see ql_gestureDelegate), and returns it.
std::shared_ptr<ui::TapGestureRecognizer> ql_addTapAction(ui::View& view, ui::GestureAction action,
                                                          std::weak_ptr<const void> target);
std::shared_ptr<ui::TapGestureRecognizer> ql_addTapAction(ui::View& view, ui::GestureAction action,
                                                          bool cancelTouchesInView,
                                                          std::weak_ptr<const void> target);
