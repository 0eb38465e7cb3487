#pragma once

#include "ui/ViewController.h"

// Root of the dim window. It answers the status-bar state the app had when the last alert
// came up, so the dim window leaves the status bar as it was.
class QLTempContainerViewController : public ui::ViewController {
 public:
  static bool statusBarHidden();
  static void setStatusBarHidden(bool hidden);

  bool prefersStatusBarHidden() const override { return statusBarHidden(); }
};
