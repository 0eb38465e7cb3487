#pragma once
#include <string>

#include "core/portal/QLPortalable.h"
#include "core/util/QLBaseViewController.h"

// The root of the learning-park tab, there only while the app configuration shows it.
// Reachable by the "/learningpark" link while the tab shows.
class QLLearningParkViewController : public QLBaseViewController, public QLPortalable {
 public:
  // Registers the "/learningpark" link with the portal; later calls change nothing.
  static void load();

  std::string rootViewControllerClassName() const override { return className(); }
  bool needSignIn() const override { return true; }
  std::string className() const override { return "QLLearningParkViewController"; }
};
