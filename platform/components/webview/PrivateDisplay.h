#pragma once

namespace webview {

// Gives the process an X display for the engine. With DISPLAY set nothing happens; without
// it, a private Xvfb is started once (on a free display number, no TCP listener) and
// DISPLAY points at it; the server ends with the process. False when none could be had.
bool ensureDisplay();

}  // namespace webview
