/*
 * Gives a controller's answers to the drag-back gesture. The free functions use the controller's
 * own overrides when it derives from SimDragNavVC, and otherwise ask a temporary default instance.
 */
#include "core/util/ViewController+SimDragNavVC.h"

#include "ui/Control.h"
#include "ui/Touch.h"
#include "ui/ViewController.h"

bool SimDragNavVC::shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer&) {
  return false;
}

bool SimDragNavVC::shouldBeginDragGesture(ui::GestureRecognizer&, const ui::Touch& touch) {
  // A touch with no view casts to null and so may begin the drag.
  return !std::dynamic_pointer_cast<ui::Control>(touch.view());
}

bool shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::ViewController& controller,
                                                        ui::GestureRecognizer& other) {
  if (auto* own = dynamic_cast<SimDragNavVC*>(&controller))
    return own->shouldRecognizeSimultaneouslyWithGestureRecognizer(other);
  return SimDragNavVC().shouldRecognizeSimultaneouslyWithGestureRecognizer(other);
}

bool shouldBeginDragGesture(ui::ViewController& controller, ui::GestureRecognizer& recognizer,
                            const ui::Touch& touch) {
  if (auto* own = dynamic_cast<SimDragNavVC*>(&controller))
    return own->shouldBeginDragGesture(recognizer, touch);
  return SimDragNavVC().shouldBeginDragGesture(recognizer, touch);
}
