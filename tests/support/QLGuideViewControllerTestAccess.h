#pragma once

// What tests reach of the first-run guide and the app never calls.
struct QLGuideViewControllerTestAccess {
  // Lets the guide on screen go unfinished, with its window: the process would hold them into
  // the next test.
  static void letShownGuideGo();
};
