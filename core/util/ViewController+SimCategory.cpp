/*
 * Builds navigation-bar items on a controller and places them. Content becomes a text or picture
 * item, which updateItemAt puts on the right only for position 1 and on the left otherwise. The
 * back and dismiss helpers wrap doPopBack and doDismissModel in actions that hold the controller
 * weakly. This way the item stored in the controller's navigation item does not keep its own
 * controller alive.
 */
#include "core/util/ViewController+SimCategory.h"

#include "core/util/BarButtonItem+SimCategory.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ViewController.h"

void updateItemAt(ui::ViewController& controller, int position,
                  std::shared_ptr<ui::BarButtonItem> item, bool animated) {
  const auto& navigationItem = controller.navigationItem();
  if (position == SimBarItemRight)
    navigationItem->setRightBarButtonItem(std::move(item), animated);
  else
    navigationItem->setLeftBarButtonItem(std::move(item), animated);
}

void updateItemAt(ui::ViewController& controller, int position, const SimBarItemContent& content,
                  std::function<void()> action, bool animated) {
  std::shared_ptr<ui::BarButtonItem> item;
  // At most one of the two alternatives matches. An empty content leaves the item null.
  if (const auto* text = std::get_if<std::string>(&content)) item = itemWithText(*text, std::move(action));
  if (const auto* names = std::get_if<std::vector<std::string>>(&content)) item = itemWithIcons(*names, std::move(action));
  // Only a null left item hides the back button, and nothing here shows it again.
  if (position == SimBarItemLeft && !item) controller.navigationItem()->setHidesBackButton(true);
  updateItemAt(controller, position, std::move(item), animated);
}

void addBackItem(ui::ViewController& controller) {
  addBackItem(controller, std::vector<std::string>{"backIcon"});
}

void addBackItem(ui::ViewController& controller, const SimBarItemContent& content) {
  std::weak_ptr<ui::ViewController> weak = controller.sharedAs<ui::ViewController>();
  updateItemAt(controller, SimBarItemLeft, content, [weak] {
    if (auto self = weak.lock()) doPopBack(*self);
  }, true);
}

void addDismissItem(ui::ViewController& controller) { addDismissItem(controller, std::string("完成")); }

void addDismissItem(ui::ViewController& controller, const SimBarItemContent& content) {
  std::weak_ptr<ui::ViewController> weak = controller.sharedAs<ui::ViewController>();
  updateItemAt(controller, SimBarItemRight, content, [weak] {
    if (auto self = weak.lock()) doDismissModel(*self);
  }, true);
}

// This goes through the item form, so clearing the left side leaves the back button as it is.
void cleanItemAt(ui::ViewController& controller, int position) {
  updateItemAt(controller, position, nullptr, true);
}

std::shared_ptr<ui::ViewController> doPopBack(ui::ViewController& controller) {
  auto navigation = controller.navigationController();
  // Without a navigation controller nothing is popped and null comes back.
  return navigation ? navigation->popViewController(true) : nullptr;
}

void doDismissModel(ui::ViewController& controller) { controller.dismissViewController(true); }
