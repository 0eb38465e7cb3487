#pragma once

// What tests reach of the shared risk-control manager and the app never calls.
struct QLRiskControlManagerTestAccess {
  // True from the first expired sign-in until the next sign-in of any kind.
  static bool isHandling();
  // Back to a new process's state: not handling, no alert (the alert itself is taken off the
  // screen by whoever clears it).
  static void reset();
};
