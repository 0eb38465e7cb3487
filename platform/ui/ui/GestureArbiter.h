#pragma once
#include <memory>
#include <vector>

#include "ui/GestureRecognizer.h"
#include "ui/Touch.h"

namespace ui {

class Event;
class View;

// One finger from touch-down to lift: the view it hit and the recognizers that read it.
struct TouchSequence {
  std::shared_ptr<Touch> touch;
  std::shared_ptr<View> hitView;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
  bool viewBegan = false;
  bool viewCancelled = false;
};

// Delivers touches to recognizers and views and settles which recognizers may recognize
// (the rules are listed on GestureRecognizer). Main thread only.
class GestureArbiter {
 public:
  static GestureArbiter& shared();

  // The recognizers that would read a touch on `hitView`: its own and its ancestors',
  // deepest first.
  static std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(const std::shared_ptr<View>& hitView);

  void begin(const std::shared_ptr<TouchSequence>& sequence);
  // Recognizers first, then the hit view unless a recognizer took the touch away.
  void deliver(const std::shared_ptr<TouchSequence>& sequence, TouchPhase phase, const Event& event);

  // GestureRecognizer::setState ends here.
  void requestState(GestureRecognizer& recognizer, GestureRecognizerState state);

 private:
  bool mayLeavePossible(GestureRecognizer& r) const;
  std::vector<std::shared_ptr<GestureRecognizer>> peersOf(const GestureRecognizer& r) const;
  static bool simultaneous(GestureRecognizer& a, GestureRecognizer& b);
  void recognize(GestureRecognizer& r, GestureRecognizerState s);
  void fail(GestureRecognizer& r);
  void cancel(GestureRecognizer& r);
  void finishIfIdle(GestureRecognizer& r);
  void forgetWaiting(const GestureRecognizer& r);

  std::vector<std::weak_ptr<TouchSequence>> sequences_;
  std::vector<std::weak_ptr<GestureRecognizer>> waiting_;
};

}  // namespace ui
