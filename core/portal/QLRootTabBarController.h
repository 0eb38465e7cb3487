#pragma once
#include <memory>

#include "kit/SimBottomTabBarVC.h"

class QLNavigationController;

// The app's root tab bar as the layers below the app reach it: the tab roots' links and the
// router move between tabs through it, while the screens that fill the tabs live above
// them. The app makes the one root at launch and registers it here.
class QLRootTabBarController : public SimBottomTabBarVC {
 public:
  // The registered root; null before launch.
  static std::shared_ptr<QLRootTabBarController> appRoot();
  static void setAppRoot(const std::shared_ptr<QLRootTabBarController>& root);

  // Each made on first read and kept, whether or not its tab shows.
  virtual std::shared_ptr<QLNavigationController> childActivityNavigationController() = 0;
  virtual std::shared_ptr<QLNavigationController> classNewsNavigationController() = 0;
  virtual std::shared_ptr<QLNavigationController> studyAnalyticsNavigationController() = 0;
  virtual std::shared_ptr<QLNavigationController> learningParkNavigationController() = 0;
  virtual std::shared_ptr<QLNavigationController> mineNavigationController() = 0;
  // Whether the configuration shows the learning-park tab now.
  virtual bool isShowLearningPark() = 0;
  // Builds the tabs the configuration asks for and selects the children tab, unless the
  // parent signed in is the one they were last built for: she stays on her tab.
  virtual void resetViewControllers() = 0;
  // Pops the stack of every tab, shown or not, to its root without animation: the screens a
  // parent pushed, which another parent must not reach.
  void popEveryTabToRoot();
};
