#pragma once

namespace qltest {

// Takes off the screen what a test may leave there for the next test of the same process:
// tips and loadings (the overlay registry keeps them), system and app alerts (a shown alert
// keeps itself alive, the app's alerts wait in a queue), the kit's pop-ups (alert cards and
// sheets in an alert-level window of their own, which would take the next test's taps),
// the first-run guide and its window, whatever the windows' roots present and the keyboard.
// The clock is left alone: work it queues is due at its time, on the next test's clock. So
// the tips go without their fade, at the next turn of the loop; everything else goes at once.
void clearScreenLeftovers();
// The same without running what that posts to the main loop: for the checks after a test,
// when blocks that reach the test's locals must no longer run.
void takeScreenLeftoversAway();

}  // namespace qltest
