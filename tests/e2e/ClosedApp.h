#pragma once

namespace qltest {

// Closes the app a session launched, as the end of its process would: what it shows goes
// (pop-ups, alerts, tips, presented screens, the keyboard), every window is hidden and the
// application lets go of its delegate, which holds the app's screens; a transition cut short
// no longer keeps touches ignored. The next session of the process then launches into an
// application with nothing of this one on screen.
void closeTheApp();

}  // namespace qltest
