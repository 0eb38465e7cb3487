/*
 * GestureArbiter decides, for each touch sequence, which gesture recognizers may recognize and
 * whether the hit view keeps getting the touch. begin records the sequence weakly and drops
 * recognizers whose delegate refuses the touch. deliver then feeds each phase first to the
 * recognizers and then to the hit view. Recognizers ask for new states through requestState, which
 * checks vetoes and failure requirements. A recognizer waiting on a required one is parked in
 * `waiting_` until that one fails. recognize then fails or cancels rival recognizers in shared
 * sequences and may cancel the view's touches.
 */
#include "ui/GestureArbiter.h"

#include <algorithm>

#include "ui/Event.h"
#include "ui/View.h"

namespace ui {

namespace {
bool isActive(GestureRecognizerState s) {
  return s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed;
}
bool isTerminal(GestureRecognizerState s) {
  return s == GestureRecognizerState::Ended || s == GestureRecognizerState::Cancelled ||
         s == GestureRecognizerState::Failed;
}
bool requiresFailureOf(const GestureRecognizer& waiter, const GestureRecognizer& other) {
  for (const auto& w : waiter.failureRequirements()) {
    if (w.lock().get() == &other) return true;
  }
  return false;
}
}  // namespace

GestureArbiter& GestureArbiter::shared() {
  static GestureArbiter arbiter;
  return arbiter;
}

// The list runs innermost first: the hit view's enabled recognizers, then each superview's, up to
// the root.
std::vector<std::shared_ptr<GestureRecognizer>> GestureArbiter::recognizersFor(const std::shared_ptr<View>& hitView) {
  std::vector<std::shared_ptr<GestureRecognizer>> list;
  for (auto v = hitView; v; v = v->superview()) {
    for (const auto& r : v->gestureRecognizers()) {
      if (r->isEnabled()) list.push_back(r);
    }
  }
  return list;
}

void GestureArbiter::begin(const std::shared_ptr<TouchSequence>& sequence) {
  // Prunes sequences that have already been freed before adding the new one.
  std::erase_if(sequences_, [](const auto& w) { return w.expired(); });
  sequences_.push_back(sequence);
  auto& list = sequence->recognizers;
  // Recognizers already in a terminal state stay in the list; only those still able to act ask
  // their delegate.
  std::erase_if(list, [&](const auto& r) {
    if (isTerminal(r->state())) return false;
    auto d = r->delegate();
    return d && !d->shouldReceiveTouch(*r, *sequence->touch);
  });
}

void GestureArbiter::deliver(const std::shared_ptr<TouchSequence>& sequence, TouchPhase phase, const Event& event) {
  const TouchList list{sequence->touch};
  const auto& touch = sequence->touch;
  // Walks a copy, because callbacks can recognize or fail recognizers while the loop runs.
  for (const auto& r : std::vector(sequence->recognizers)) {
    // A deferred recognizer gets no further touches while it waits for a required recognizer to
    // fail.
    if (!r->isEnabled() || isTerminal(r->state_) || r->deferred_) continue;
    r->lastLocationInWindow_ = touch->locationInWindow();
    r->lastWindow_ = touch->window();
    switch (phase) {
      case TouchPhase::Began:
        // The touch is added on Began and removed on end or cancel below; finishIfIdle resets the
        // recognizer only after its last touch is gone.
        r->touches_.push_back(touch);
        r->touchesBegan(list, event);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        r->touchesMoved(list, event);
        break;
      case TouchPhase::Ended:
        r->touchesEnded(list, event);
        break;
      case TouchPhase::Cancelled:
        r->touchesCancelled(list, event);
        break;
    }
  }
  // The view is served after the recognizers, so a recognizer that cancels touches in view during
  // this delivery keeps this phase from the view. viewBegan lets recognize send touchesCancelled
  // only to a view that saw the touch begin.
  if (sequence->hitView && !sequence->viewCancelled) {
    auto& view = *sequence->hitView;
    switch (phase) {
      case TouchPhase::Began:
        sequence->viewBegan = true;
        view.touchesBegan(list, event);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        view.touchesMoved(list, event);
        break;
      case TouchPhase::Ended:
        view.touchesEnded(list, event);
        break;
      case TouchPhase::Cancelled:
        view.touchesCancelled(list, event);
        break;
    }
  }
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    // Each recognizer of an ending sequence loses this touch; those left terminal with no touches
    // are reset.
    std::erase_if(sequences_, [&](const auto& w) { return w.expired() || w.lock() == sequence; });
    for (const auto& r : sequence->recognizers) {
      std::erase(r->touches_, touch);
      finishIfIdle(*r);
    }
  }
}

void GestureArbiter::requestState(GestureRecognizer& r, GestureRecognizerState s) {
  using S = GestureRecognizerState;
  S cur = r.state_;
  // Example: a tap that requires a double tap's failure asks for Ended while the double tap is
  // Possible and engaged. The tap stores Ended in deferred_ and waits; when the double tap fails,
  // fail() recognizes it. It fails at once if the double tap has already begun or ended.
  if (cur == S::Possible && (s == S::Began || s == S::Ended)) {
    if (!mayLeavePossible(r)) return fail(r);
    bool wait = false;
    for (const auto& w : r.failureRequirements_) {
      auto other = w.lock();
      if (!other) continue;
      if (isActive(other->state_) || other->state_ == S::Ended) return fail(r);
      if (other->state_ == S::Possible && other->isEngaged()) wait = true;
    }
    if (wait) {
      r.deferred_ = s;
      waiting_.push_back(r.weak_from_this());
      return;
    }
    return recognize(r, s);
  }
  // Outside the first step from Possible, Changed and Ended apply only to an active recognizer.
  // Cancelled becomes a failure from Possible, and Failed applies only from Possible; any other
  // request is ignored.
  switch (s) {
    case S::Changed:
      if (isActive(cur)) {
        r.state_ = S::Changed;
        r.sendActions();
      }
      break;
    case S::Ended:
      if (isActive(cur)) {
        r.state_ = S::Ended;
        r.sendActions();
        finishIfIdle(r);
      }
      break;
    case S::Cancelled:
      if (isActive(cur)) {
        cancel(r);
      } else if (cur == S::Possible) {
        fail(r);
      }
      break;
    case S::Failed:
      if (cur == S::Possible) fail(r);
      break;
    default:
      break;
  }
}

bool GestureArbiter::mayLeavePossible(GestureRecognizer& r) const {
  if (!r.enabled_) return false;
  if (auto d = r.delegate(); d && !d->gestureRecognizerShouldBegin(r)) return false;
  auto own = r.view();
  // Every view between a live sequence's hit view and the recognizer's own view, its own view
  // excluded, can veto. If the own view is not on that chain, the walk goes to the root.
  for (const auto& w : sequences_) {
    auto seq = w.lock();
    if (!seq || std::find(seq->recognizers.begin(), seq->recognizers.end(), r.shared_from_this()) ==
                    seq->recognizers.end()) {
      continue;
    }
    for (auto v = seq->hitView; v && v != own; v = v->superview()) {
      if (!v->shouldAllowAncestorGesture(r)) return false;
    }
  }
  return true;
}

// Returns every other recognizer that shares any live sequence with `r`, each listed once.
std::vector<std::shared_ptr<GestureRecognizer>> GestureArbiter::peersOf(const GestureRecognizer& r) const {
  std::vector<std::shared_ptr<GestureRecognizer>> peers;
  for (const auto& w : sequences_) {
    auto seq = w.lock();
    if (!seq) continue;
    bool mine = std::any_of(seq->recognizers.begin(), seq->recognizers.end(),
                            [&](const auto& x) { return x.get() == &r; });
    if (!mine) continue;
    for (const auto& x : seq->recognizers) {
      if (x.get() != &r && std::find(peers.begin(), peers.end(), x) == peers.end()) peers.push_back(x);
    }
  }
  return peers;
}

bool GestureArbiter::simultaneous(GestureRecognizer& a, GestureRecognizer& b) {
  auto da = a.delegate();
  auto db = b.delegate();
  // Either delegate agreeing is enough for both to run together.
  return (da && da->shouldRecognizeSimultaneously(a, b)) || (db && db->shouldRecognizeSimultaneously(b, a));
}

void GestureArbiter::recognize(GestureRecognizer& r, GestureRecognizerState s) {
  using S = GestureRecognizerState;
  // Holds `r` alive while failing and cancelling peers runs callbacks that may drop other
  // references.
  auto keep = r.shared_from_this();
  auto peers = peersOf(r);
  // `r` loses to a peer that has already begun or ended when neither side allows both at once and
  // the two agree that the peer prevents `r`.
  for (const auto& o : peers) {
    if ((isActive(o->state_) || o->state_ == S::Ended) && !simultaneous(r, *o) && o->canPrevent(r) &&
        r.canBePreventedBy(*o)) {
      return fail(r);
    }
  }
  r.state_ = s;
  r.deferred_.reset();
  forgetWaiting(r);
  for (const auto& o : peers) {
    if (simultaneous(r, *o) || !r.canPrevent(*o) || !o->canBePreventedBy(r)) continue;
    if (o->state_ == S::Possible) {
      fail(*o);
    } else if (isActive(o->state_)) {
      cancel(*o);
    }
  }
  // Walks a copy, because fail() edits waiting_. Each waiter that required `r` to fail now fails,
  // since `r` recognized.
  for (const auto& w : std::vector(waiting_)) {
    if (auto waiter = w.lock(); waiter && requiresFailureOf(*waiter, r)) fail(*waiter);
  }
  // Marks every sequence holding `r` as cancelled for its view. Only views that had touchesBegan
  // get touchesCancelled.
  if (r.cancelsTouchesInView_) {
    for (const auto& w : sequences_) {
      auto seq = w.lock();
      if (!seq || seq->viewCancelled) continue;
      if (std::find(seq->recognizers.begin(), seq->recognizers.end(), keep) == seq->recognizers.end()) continue;
      seq->viewCancelled = true;
      if (seq->viewBegan && seq->hitView) {
        Event event({seq->touch}, seq->touch->timestamp());
        seq->hitView->touchesCancelled({seq->touch}, event);
      }
    }
  }
  r.sendActions();
  // A recognizer that reaches Ended or Cancelled while touches are still down keeps its state
  // until deliver removes its last touch.
  finishIfIdle(r);
}

void GestureArbiter::fail(GestureRecognizer& r) {
  using S = GestureRecognizerState;
  // Only Possible can fail, so repeated failures and failures after recognition do nothing.
  if (r.state_ != S::Possible) return;
  auto keep = r.shared_from_this();
  r.state_ = S::Failed;
  r.deferred_.reset();
  forgetWaiting(r);
  // Recognizers waiting for this one may go now if nothing else holds them.
  for (const auto& w : std::vector(waiting_)) {
    auto waiter = w.lock();
    if (!waiter || !waiter->deferred_ || !requiresFailureOf(*waiter, r)) continue;
    // A waiter goes ahead only when every requirement is gone, failed, or still Possible but not
    // engaged. It then recognizes with the state it first asked for, which may fail further
    // recognizers in turn.
    bool clear = std::all_of(waiter->failureRequirements_.begin(), waiter->failureRequirements_.end(),
                             [](const auto& req) {
                               auto o = req.lock();
                               return !o || o->state_ == S::Failed ||
                                      (o->state_ == S::Possible && !o->isEngaged());
                             });
    if (!clear) continue;
    S pending = *waiter->deferred_;
    waiter->deferred_.reset();
    forgetWaiting(*waiter);
    recognize(*waiter, pending);
  }
  finishIfIdle(r);
}

void GestureArbiter::cancel(GestureRecognizer& r) {
  // No state check is made here; callers only cancel recognizers that are active.
  r.state_ = GestureRecognizerState::Cancelled;
  r.sendActions();
  finishIfIdle(r);
}

void GestureArbiter::finishIfIdle(GestureRecognizer& r) {
  if (r.touches_.empty() && isTerminal(r.state_)) r.reset();
}

void GestureArbiter::forgetWaiting(const GestureRecognizer& r) {
  // Also prunes entries whose recognizer has been freed.
  std::erase_if(waiting_, [&](const auto& w) {
    auto x = w.lock();
    return !x || x.get() == &r;
  });
}

}  // namespace ui
