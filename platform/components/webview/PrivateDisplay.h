#pragma once

namespace webview {

// Gives the process an X display for the engine. With DISPLAY set nothing happens; without
// it, a private Xvfb is started once (on a free display number, no TCP listener) and
// DISPLAY points at it; the server ends with the process (at exit it is asked to end, and
// killed if it has not within a second). False when none could be had.
bool ensureDisplay();

}  // namespace webview
