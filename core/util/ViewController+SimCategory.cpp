#include "core/util/ViewController+SimCategory.h"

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

void cleanItemAt(ui::ViewController& controller, int position) {
  updateItemAt(controller, position, nullptr, true);
}

std::shared_ptr<ui::ViewController> doPopBack(ui::ViewController& controller) {
  auto navigation = controller.navigationController();
  return navigation ? navigation->popViewController(true) : nullptr;
}

void doDismissModel(ui::ViewController& controller) { controller.dismissViewController(true); }
