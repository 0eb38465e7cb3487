#pragma once

namespace ui {
class GestureRecognizer;
class Touch;
class ViewController;
}  // namespace ui

// What a screen answers the drag-back navigation controllers. A screen that wants other
// answers derives from this too; the others give the defaults.
class SimDragNavVC {
 public:
  virtual ~SimDragNavVC() = default;
  // No by default: the drag does not run together with the screen's own gestures.
  virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::GestureRecognizer& other);
  // No for touches on controls (buttons, switches, sliders, fields), so they keep them.
  virtual bool shouldBeginDragGesture(ui::GestureRecognizer& recognizer, const ui::Touch& touch);
};

// The answers of `controller`: its own when it is a SimDragNavVC, else the defaults.
bool shouldRecognizeSimultaneouslyWithGestureRecognizer(ui::ViewController& controller,
                                                        ui::GestureRecognizer& other);
bool shouldBeginDragGesture(ui::ViewController& controller, ui::GestureRecognizer& recognizer,
                            const ui::Touch& touch);
