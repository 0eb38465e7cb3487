#pragma once
#include <memory>

namespace ui {
class BarButtonItem;
class ViewController;
}  // namespace ui

// Bar positions of the navigation item.
enum SimBarItemPosition { SimBarItemLeft = 0, SimBarItemRight = 1 };

// Puts the item on the right (position 1) or the left (any other) of the navigation item.
void updateItemAt(ui::ViewController& controller, int position,
                  std::shared_ptr<ui::BarButtonItem> item, bool animated);
// Removes the item at the position, animated.
void cleanItemAt(ui::ViewController& controller, int position);
// Pops the controller's navigation stack, animated; the popped controller.
std::shared_ptr<ui::ViewController> doPopBack(ui::ViewController& controller);
// Dismisses the controller, animated.
void doDismissModel(ui::ViewController& controller);
