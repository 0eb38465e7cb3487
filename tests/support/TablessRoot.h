#pragma once
#include <functional>
#include <memory>

#include "core/portal/QLRootTabBarController.h"

namespace qltest {

// A root tab bar that builds no tabs and tells each rebuild to `onReset`: what a test of a
// layer under the app registers as the app's root to see when it is rebuilt.
class TablessRoot : public QLRootTabBarController {
 public:
  std::shared_ptr<QLNavigationController> childActivityNavigationController() override;
  std::shared_ptr<QLNavigationController> classNewsNavigationController() override;
  std::shared_ptr<QLNavigationController> studyAnalyticsNavigationController() override;
  std::shared_ptr<QLNavigationController> learningParkNavigationController() override;
  std::shared_ptr<QLNavigationController> mineNavigationController() override;
  bool isShowLearningPark() override { return false; }
  void resetViewControllers() override;

  std::function<void()> onReset;
};

}  // namespace qltest
