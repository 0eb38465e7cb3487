#pragma once
#include <memory>
#include <vector>

#include "fnd/Clock.h"
#include "ui/Responder.h"

namespace ui {

class View;

// A touch event: every finger currently down, stamped with the time of the change.
class Event {
 public:
  Event() = default;
  Event(TouchList allTouches, fnd::Seconds timestamp)
      : touches_(std::move(allTouches)), timestamp_(timestamp) {}

  const TouchList& allTouches() const { return touches_; }
  fnd::Seconds timestamp() const { return timestamp_; }
  // The touches whose hit view is `view`.
  TouchList touchesForView(const View* view) const;

 private:
  TouchList touches_;
  fnd::Seconds timestamp_{0};
};

}  // namespace ui
