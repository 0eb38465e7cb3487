#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "ui/Responder.h"

namespace ui {

class View;
class Window;
class Touch;
class Event;
class GestureRecognizer;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };
// Discrete recognizers end in Recognized.
inline constexpr GestureRecognizerState GestureRecognizerStateRecognized = GestureRecognizerState::Ended;

// Held weakly; every answer defaults to the phone's.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer& /*other*/) {
    return false;
  }
};

using GestureAction = std::function<void(GestureRecognizer&)>;

// One target-action pair. `name` lets other code find an action (the navigation
// controller's interactive pop names its handler) and hand it to another recognizer.
struct GestureTarget {
  std::weak_ptr<const void> target;
  bool hasTarget = false;
  std::string name;
  GestureAction action;
};

// Reads touches delivered to its view (and the views below it) and turns them into a
// gesture. Subclasses look at touches in the touches* hooks and move the state with
// setState(); the application arbitrates between recognizers:
// - a recognizer that begins or recognizes first asks its delegate (shouldBegin) and the
//   views from the hit view up to its own (shouldAllowAncestorGesture); a no fails it;
// - one that requires another to fail waits until that one fails, and fails if it wins;
// - when one begins or recognizes, the others that see the same touches fail (or are
//   cancelled) unless either's delegate allows simultaneous recognition; recognizers are
//   asked deepest view first, so between a view's tap and its ancestor's the deepest wins;
// - with cancelsTouchesInView the hit view gets touchesCancelled and no further touches.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  explicit GestureRecognizer(GestureAction action = {});
  virtual ~GestureRecognizer() = default;

  void addTarget(GestureAction action, std::string name = {});
  void addTarget(std::weak_ptr<const void> target, GestureAction action, std::string name = {});
  // Removes the actions of `target` (null: all).
  void removeTarget(const void* target);
  const std::vector<GestureTarget>& targets() const { return targets_; }

  GestureRecognizerState state() const { return state_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  bool isEnabled() const { return enabled_; }
  // Disabling cancels a gesture in progress.
  void setEnabled(bool enabled);
  std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }
  // This recognizer waits for `other` to fail before it recognizes.
  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);
  const std::vector<std::weak_ptr<GestureRecognizer>>& failureRequirements() const {
    return failureRequirements_;
  }

  // Centroid of the tracked touches (the last one's after they lifted); null is the window.
  gfx::Point locationInView(const View* view) const;
  std::size_t numberOfTouches() const { return touches_.size(); }
  gfx::Point locationOfTouch(std::size_t index, const View* view) const;

  // Continuous gestures report Began, Changed…, Ended; discrete ones only Recognized.
  virtual bool isContinuous() const { return false; }
  virtual bool canPrevent(const GestureRecognizer& /*other*/) const { return true; }
  virtual bool canBePreventedBy(const GestureRecognizer& /*other*/) const { return true; }
  virtual std::string className() const { return "GestureRecognizer"; }

  // Hooks for subclasses, called with the touches that changed (the recognizer already
  // counts new touches, and still counts lifted ones, while they run).
  virtual void touchesBegan(const TouchList& /*touches*/, const Event& /*event*/) {}
  virtual void touchesMoved(const TouchList& /*touches*/, const Event& /*event*/) {}
  virtual void touchesEnded(const TouchList& /*touches*/, const Event& /*event*/) {}
  virtual void touchesCancelled(const TouchList& /*touches*/, const Event& /*event*/) {}
  // Back to Possible after a gesture ends or fails; subclasses clear their own state and
  // call the base.
  virtual void reset();
  // True while the recognizer is still reading a gesture: it tracks touches, or (multi-tap)
  // waits for the next one. A recognizer that requires this one to fail waits meanwhile.
  virtual bool isEngaged() const { return !touches_.empty(); }

  // Asks for a state change; the arbitration may fail the recognizer instead.
  void setState(GestureRecognizerState s);
  const TouchList& trackedTouches() const { return touches_; }

 private:
  friend class GestureArbiter;
  friend class View;
  void sendActions();

  std::vector<GestureTarget> targets_;
  GestureRecognizerState state_ = GestureRecognizerState::Possible;
  std::optional<GestureRecognizerState> deferred_;
  std::weak_ptr<View> view_;
  std::weak_ptr<GestureRecognizerDelegate> delegate_;
  std::vector<std::weak_ptr<GestureRecognizer>> failureRequirements_;
  TouchList touches_;
  gfx::Point lastLocationInWindow_;
  std::weak_ptr<Window> lastWindow_;
  bool enabled_ = true;
  bool cancelsTouchesInView_ = true;
};

}  // namespace ui
