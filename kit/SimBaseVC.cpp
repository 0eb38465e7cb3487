/*
 * Implements the kit's base screen. viewDidLoad settles the navigation item and the layout edges,
 * then may add a back item and reapply titleStr. The appearance callbacks maintain the two
 * visibility flags. The back-item decision reads the navigation stack at load time, so it depends
 * on the screen already being in the stack when its view loads.
 */
#include "kit/SimBaseVC.h"

#include "core/util/BarButtonItem+SimCategory.h"
#include "kit/SimCommonData.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

SimBaseVC::SimBaseVC() = default;

std::shared_ptr<SimBaseVC> SimBaseVC::initWithTitle(const std::string& title) {
  auto controller = std::make_shared<SimBaseVC>();
  controller->setTitle(title);
  return controller;
}

void SimBaseVC::addBackItem(const std::optional<std::string>& text) {
  // A missing text is passed on as an empty string.
  navigationItem()->setLeftBarButtonItem(backBarBtnItem(sharedAs<ui::ViewController>(), text.value_or("")));
}

void SimBaseVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto navigation = navigationController();
  const auto& item = navigationItem();
  if (navigation) {
    if (SimCommonData::systemFloatVersion() >= 7) item->setTitle("");
  } else {
    item->setHidesBackButton(true);
    item->setBackBarButtonItem(nullptr);
  }
  setAutomaticallyAdjustsScrollViewInsets(false);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // front() is the bottom of the stack, so only screens above the root get the back item. A left
  // item set before load is kept.
  if (navigation && !item->leftBarButtonItem() && !navigation->viewControllers().empty() &&
      navigation->viewControllers().front().get() != this)
    addBackItem();
  // This runs last, so a non-empty titleStr overrides both the cleared bar title and the title
  // given at construction.
  if (!titleStr_.empty()) setTitle(titleStr_);
}

void SimBaseVC::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  bViewAppear_ = true;
}

void SimBaseVC::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  bViewAppear_ = false;
  // Cleared on the first disappearance; nothing sets it again.
  bFirstViewAppear_ = false;
}
