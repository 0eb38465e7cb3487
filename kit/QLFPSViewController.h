#pragma once
#include <string>

#include "ui/ViewController.h"

// A bare screen that always keeps the status bar visible.
class QLFPSViewController : public ui::ViewController {
 public:
  bool prefersStatusBarHidden() const override { return false; }
};
