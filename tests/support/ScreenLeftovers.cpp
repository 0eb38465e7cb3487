#include "tests/support/ScreenLeftovers.h"

#include <vector>

#include "fnd/RunLoop.h"
#include "kit/QLAlertContainerView.h"
#include "kit/SimOverlay.h"
#include "kit/SimPopKit.h"
#include "tests/support/QLGuideViewControllerTestAccess.h"
#include "ui-testing/LayerTestAccess.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Keyboard.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace qltest {

void takeScreenLeftoversAway() {
  // Without the fade, which would end on a later test's clock: each is gone at the next turn
  // of the loop.
  const bool animating = ui::ViewAnimation::areAnimationsEnabled();
  ui::ViewAnimation::setAnimationsEnabled(false);
  for (const auto& overlay : SimOverlay::shownOverlays()) {
    if (!overlay->willHide()) overlay->hideOverlay();
  }
  ui::ViewAnimation::setAnimationsEnabled(animating);
  // A fade under way ends with its animations, which include whatever its layout moved in any
  // window, gone or not: until then the overlay holds its root view, and with it a screen's
  // panels and blocks, into the next test.
  ui::LayerTestAccess::removeEveryAnimation();
  for (const auto& alert : ui::AlertView::visibleAlerts()) {
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
  }
  // A container and its alert window hold each other until the container's tear-down, which
  // its dismissal ends with: taken off only, it would outlive the test unreachable.
  for (const auto& queued : QLAlertContainerView::sharedQueue()) queued->tearDown();
  QLAlertContainerView::sharedQueue().clear();
  if (auto current = QLAlertContainerView::currentAlertView()) {
    current->tearDown();
    current->removeFromSuperview();
  }
  QLAlertContainerView::setCurrentAlertView(nullptr);
  QLAlertContainerView::setAnimating(false);
  QLAlertContainerView::hideBackgroundAnimated(false);
  QLGuideViewControllerTestAccess::letShownGuideGo();
  for (const auto& window : ui::Application::shared().windows()) {
    for (const auto& view : std::vector(window->subviews())) {
      if (auto pop = std::dynamic_pointer_cast<SimPopKit>(view)) pop->dismiss(false);
    }
    auto root = window->rootViewController();
    if (root && root->presentedViewController()) root->dismissViewController(false);
  }
  // The keyboard is one for the process: an input still editing, or gone while it edited,
  // would leave it up for the next test.
  ui::Application::shared().endEditing(true);
  if (ui::Keyboard::shared()->isVisible()) ui::Keyboard::shared()->inputDidEndEditing();
}

void clearScreenLeftovers() {
  takeScreenLeftoversAway();
  fnd::RunLoop::main().runUntilIdle();
}

}  // namespace qltest
