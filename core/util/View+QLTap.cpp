/*
 * Attaches a tap recognizer whose action runs through the given target, with the view's shared
 * gesture delegate deciding which touches it takes.
 */
#include "core/util/View+QLTap.h"

#include "core/util/View+SimCategory.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

std::shared_ptr<ui::TapGestureRecognizer> ql_addTapAction(ui::View& view, ui::GestureAction action,
                                                          std::weak_ptr<const void> target) {
  auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
  recognizer->addTarget(std::move(target), std::move(action));
  // ql_gestureDelegate keeps one delegate per view, so every recognizer added to the view this way
  // shares it.
  recognizer->setDelegate(ql_gestureDelegate(view));
  view.addGestureRecognizer(recognizer);
  return recognizer;
}

std::shared_ptr<ui::TapGestureRecognizer> ql_addTapAction(ui::View& view, ui::GestureAction action,
                                                          bool cancelTouchesInView,
                                                          std::weak_ptr<const void> target) {
  auto recognizer = ql_addTapAction(view, std::move(action), std::move(target));
  // Set after the first overload has added the recognizer; without this call the recognizer keeps
  // its default, which the test shows is true.
  recognizer->setCancelsTouchesInView(cancelTouchesInView);
  return recognizer;
}
