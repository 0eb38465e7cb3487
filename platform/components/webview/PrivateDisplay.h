#pragma once

namespace webview {

// Gives the process an X display for the engine. With DISPLAY set nothing happens; without
// it, a private Xvfb is started once (on a free display number, no TCP listener) and
// DISPLAY points at it; the server ends with the process (at exit it is asked to end, and
// killed if it has not within a second; killed at once, stopped or not, when the process dies
// without its exit), and the process with the server: when that ends by
// itself or stays stopped for 10 s, one log line says so, the server is ended and reaped (a
// stopped one too) and the process ends with status 1, whatever its threads are waiting for.
// False when none could be had.
bool ensureDisplay();

// Ends the process, with one log line saying why, when its connection to the display broke:
// for the private server, once its watch has said how it ended (waited for up to a second);
// otherwise the broken connection is said.
[[noreturn]] void endForLostDisplay();

}  // namespace webview
