#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ui {
class BarButtonItem;
class ViewController;
}  // namespace ui

// Bar positions of the navigation item.
enum SimBarItemPosition { SimBarItemLeft = 0, SimBarItemRight = 1 };

// Puts the item on the right (position 1) or the left (any other) of the navigation item.
void updateItemAt(ui::ViewController& controller, int position,
                  std::shared_ptr<ui::BarButtonItem> item, bool animated);
// What a bar item shows: a text, a list of picture names (normal, highlighted, …), or nothing.
using SimBarItemContent = std::variant<std::monostate, std::string, std::vector<std::string>>;
// Puts an item of the content at the position; nothing on the left also hides the back
// button, so the left side is really empty.
void updateItemAt(ui::ViewController& controller, int position, const SimBarItemContent& content,
                  std::function<void()> action, bool animated);
// A left item that pops the controller: the "backIcon" picture, or the content.
void addBackItem(ui::ViewController& controller);
void addBackItem(ui::ViewController& controller, const SimBarItemContent& content);
// A right item that dismisses the controller: "完成", or the content.
void addDismissItem(ui::ViewController& controller);
void addDismissItem(ui::ViewController& controller, const SimBarItemContent& content);
// Removes the item at the position, animated.
void cleanItemAt(ui::ViewController& controller, int position);
// Pops the controller's navigation stack, animated; the popped controller.
std::shared_ptr<ui::ViewController> doPopBack(ui::ViewController& controller);
// Dismisses the controller, animated.
void doDismissModel(ui::ViewController& controller);
