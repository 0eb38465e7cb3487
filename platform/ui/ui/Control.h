#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

// Control states; several can hold at once.
enum ControlState : unsigned {
  ControlStateNormal = 0,
  ControlStateHighlighted = 1 << 0,
  ControlStateDisabled = 1 << 1,
  ControlStateSelected = 1 << 2,
};

// Events a control sends to its targets.
enum ControlEvents : unsigned {
  ControlEventTouchDown = 1 << 0,
  ControlEventTouchDownRepeat = 1 << 1,
  ControlEventTouchDragInside = 1 << 2,
  ControlEventTouchDragOutside = 1 << 3,
  ControlEventTouchDragEnter = 1 << 4,
  ControlEventTouchDragExit = 1 << 5,
  ControlEventTouchUpInside = 1 << 6,
  ControlEventTouchUpOutside = 1 << 7,
  ControlEventTouchCancel = 1 << 8,
  ControlEventValueChanged = 1 << 12,
  ControlEventEditingDidBegin = 1 << 16,
  ControlEventEditingChanged = 1 << 17,
  ControlEventEditingDidEnd = 1 << 18,
  ControlEventEditingDidEndOnExit = 1 << 19,
  ControlEventAllTouchEvents = 0x00000FFF,
  ControlEventAllEditingEvents = 0x000F0000,
  ControlEventAllEvents = 0xFFFFFFFF,
};

enum class ControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ControlContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control;
// An action: the control and the event that caused it (null when sent by code).
using ControlAction = std::function<void(Control& sender, const Event* event)>;

// Base of the controls: state, target-action per event, and touch tracking. A touch that
// begins on the control is tracked while it moves; it counts as inside while within the
// bounds grown by 70 points on every side, the phone's allowance for a finger.
class Control : public View {
 public:
  explicit Control(const gfx::Rect& frame = {});

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool e);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool s);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool h);
  unsigned state() const;
  // Called after any of the three flags changes.
  virtual void stateDidChange() {}

  ControlContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
  void setContentHorizontalAlignment(ControlContentHorizontalAlignment a);
  ControlContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
  void setContentVerticalAlignment(ControlContentVerticalAlignment a);

  // `target` (may be null) ties the action's life to an object: once the target is gone
  // the action no longer runs, and removeTarget() finds the action by it.
  void addTarget(std::weak_ptr<const void> target, ControlAction action, unsigned events);
  void addTarget(ControlAction action, unsigned events);
  // Removes the actions of `target` (null: all actions) for the events.
  void removeTarget(const void* target, unsigned events);
  unsigned allControlEvents() const;
  // Runs the actions registered for any of the events, in the order added.
  void sendActionsForControlEvents(unsigned events, const Event* event = nullptr);

  // Tracking.
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }
  virtual bool beginTracking(const Touch& /*touch*/, const Event* /*event*/) { return true; }
  virtual bool continueTracking(const Touch& /*touch*/, const Event* /*event*/) { return true; }
  virtual void endTracking(const Touch* /*touch*/, const Event* /*event*/) {}
  virtual void cancelTracking(const Event* /*event*/) {}

  void touchesBegan(const TouchList& touches, const Event& event) override;
  void touchesMoved(const TouchList& touches, const Event& event) override;
  void touchesEnded(const TouchList& touches, const Event& event) override;
  void touchesCancelled(const TouchList& touches, const Event& event) override;

  bool shouldAllowAncestorGesture(const GestureRecognizer& recognizer) const override;
  std::string className() const override { return "Control"; }

 private:
  struct TargetAction {
    std::weak_ptr<const void> target;
    bool hasTarget = false;
    ControlAction action;
    unsigned events = 0;
  };
  bool isInsideForTracking(gfx::Point p) const;

  std::vector<TargetAction> actions_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
  ControlContentHorizontalAlignment hAlign_ = ControlContentHorizontalAlignment::Center;
  ControlContentVerticalAlignment vAlign_ = ControlContentVerticalAlignment::Center;
};

}  // namespace ui
