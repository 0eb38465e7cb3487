#pragma once
#include <functional>
#include <vector>

#include "fnd/Error.h"
#include "fnd/NotificationCenter.h"

// What a write's failure says once it lands.
enum class QLWriteOutcome {
  // A failure of its own, which the writer shows.
  Failed,
  // The end of her sign-in cut its answer off (the request layer's quiet cancellation), and
  // the answer stood for a success: the write is done, and is never made again.
  Taken,
  // Cut off too, with no answer or a refusal: the write may not be done.
  Unknown,
};

// The one way a write that the end of her sign-in cut off is settled, by every screen that
// writes for her. Everything is decided when the answer lands, whether that is before her
// return or after it: the writer does at once what the outcome asks on the screen (a taken
// write empties what it was typed into), and what she must see or have asked again runs
// through settle(): at once when she is back already, else at her return after an expiry;
// never for another parent, nor after a sign-out she chose. Deciding anything at the sign-out
// instead would miss an answer that lands after her return.
// Held by the writer: what waits for her return goes with it. Main thread only.
class QLCutWriteSettlement {
 public:
  QLCutWriteSettlement() = default;
  QLCutWriteSettlement(const QLCutWriteSettlement&) = delete;
  QLCutWriteSettlement& operator=(const QLCutWriteSettlement&) = delete;

  static QLWriteOutcome outcomeOf(const fnd::Error& error);
  // Settles the write `error` answered. Failed: nothing runs, and false (the writer shows the
  // failure). Else `taken` (settled and told to her) or `unknown` (asked again) runs for her as
  // above, and true; either may be empty.
  bool settle(const fnd::Error& error, std::function<void()> taken, std::function<void()> unknown);

 private:
  // Every write settled while nobody is signed in, in the order their answers landed.
  std::vector<std::function<void()>> waiting_;
  fnd::ObserverToken returnObserver_;
};
