#pragma once
#include <memory>
#include <vector>

#include "kit/SimNavController.h"
#include "ui/GestureRecognizer.h"

namespace ui {
class PanGestureRecognizer;
}  // namespace ui

// The back gesture from anywhere on the screen: a pan over the whole view drives the
// navigation controller's own interactive pop, and the edge gesture stays off. The pan may
// begin only over a stack of two or more, for a rightward move no steeper than 45°, and
// never on a control of the top screen; it is off from the start of a push, a reset or a
// pop to the root until the new screen has been shown, so two transitions never nest.
class SimGesturePopNavVC : public SimNavController,
                           public ui::GestureRecognizerDelegate,
                           public ui::NavigationControllerDelegate {
 public:
  using SimNavController::SimNavController;

  // The full-view pan; null until the view has loaded.
  const std::shared_ptr<ui::PanGestureRecognizer>& panRecognizer() const { return panRecognizer_; }

  void viewDidLoad() override;
  void pushViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override;
  std::vector<std::shared_ptr<ui::ViewController>> popToRootViewController(bool animated) override;
  void setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers, bool animated) override;

  void didShowViewController(ui::NavigationController& navigationController, ui::ViewController& controller,
                             bool animated) override;
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
  bool shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;
  bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

 private:
  void disableBackGestures();

  std::shared_ptr<ui::PanGestureRecognizer> panRecognizer_;
};
