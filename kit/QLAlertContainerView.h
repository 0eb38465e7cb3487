#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/QLAlertContainerViewDelegate.h"
#include "kit/QLAlertableView.h"
#include "ui/View.h"

namespace ui {
class Window;
}  // namespace ui

// Puts one alertable view at a time on screen, each in an alert-level window of its own over
// one shared dim window. All containers share a queue: showing a container while another is
// up makes the one on screen step aside (it stays queued) and, when the newer one goes, the
// newest one left comes back. A show that arrives during a transition only queues; the
// transition's end brings the queue's next entry up. The container knows nothing of its
// content: layout, transitions and notices go to its delegate. Main thread only.
class QLAlertContainerView : public ui::View, public QLAlertableView {
 public:
  static constexpr double kDimFadeDuration = 0.3;
  static constexpr double kShakeDistance = 10;
  static constexpr double kShakeDuration = 0.1;
  static constexpr int kShakeRepeatCount = 3;
  static constexpr int kNativeBoundsSinceMajorVersion = 8;
  static inline const std::string kShakeKey = "transform.translation.x";

  QLAlertContainerView();
  ~QLAlertContainerView() override;

  std::shared_ptr<QLAlertContainerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<QLAlertContainerViewDelegate> d) { delegate_ = std::move(d); }
  // The key window at the last show; key again once this container goes.
  const std::shared_ptr<ui::Window>& oldKeyWindow() const { return oldKeyWindow_; }
  // The window hosting the container while it is on screen; null otherwise.
  const std::shared_ptr<ui::Window>& alertWindow() const { return alertWindow_; }
  bool isVisible() const { return visible_; }

  void show();
  void showAlertableView() override { show(); }
  // Takes the container off screen; without cleanup it stays queued and comes back later.
  // A second dismissal while the container is already leaving starts nothing new.
  void dismissWithCleanup(bool cleanup);
  void dismiss() { dismissWithCleanup(true); }
  void dismissAlertableView() override { dismiss(); }
  // 10 pt to the right and back, three times.
  void shake();
  // Empties the queue; a container on screen stays until it is dismissed.
  void cleanAllPenddingAlert();
  // Takes every alert away at once, the one on screen and the queued ones, with the dim
  // window, and gives the key window back. No button's action runs; the delegate of the one
  // on screen (also while coming in or going) hears its did-dismiss, once, and a transition
  // under way ends with no notice. The app's root calls it when a sign-in ends.
  static void dismissAll();

  void setup();
  void validateLayout();
  void invalidateLayout();
  void resetTransition();
  void transitionInCompletion(std::function<void()> completion);
  void transitionOutCompletion(std::function<void()> completion);
  void tearDown();

  static std::vector<std::shared_ptr<QLAlertContainerView>>& sharedQueue();
  static std::shared_ptr<QLAlertContainerView> currentAlertView();
  static void setCurrentAlertView(std::shared_ptr<QLAlertContainerView> view);
  static bool isAnimating();
  static void setAnimating(bool animating);
  // The dim window, null while none is up.
  static std::shared_ptr<ui::Window> backgroundWindow();
  static void showBackground();
  static void hideBackgroundAnimated(bool animated);
  // The screen's pixel size where the system reports one (from system 8), else its size in
  // points: either covers the whole screen, the first with room to spare.
  static gfx::Size currentScreenSize();

  std::string className() const override { return "QLAlertContainerView"; }

 private:
  void finishDismissal();

  std::weak_ptr<QLAlertContainerViewDelegate> delegate_;
  std::shared_ptr<ui::Window> oldKeyWindow_;
  std::shared_ptr<ui::Window> alertWindow_;
  bool visible_ = false;
  // Set from the start of a dismissal of a visible container to its end.
  bool leaving_ = false;
  // Whether the dismissal under way takes the container out of the queue.
  bool leavingCleanup_ = false;
  // Counts the dismissAll() that took the container away: a transition's completion from
  // before one does nothing.
  unsigned sweeps_ = 0;
};
