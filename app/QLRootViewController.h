#pragma once
#include <cstddef>
#include <memory>
#include <optional>

#include "core/portal/QLRootTabBarController.h"
#include "fnd/NotificationCenter.h"
#include "kit/SimSegmentBar.h"

// The root of the window for the life of the app: four tabs, or five while the app
// configuration shows the learning park, each a navigation controller made once and kept
// with its stack across rebuilds. Its bar is a segment bar that switches on touch down,
// ignores a touch on the selected item and reports each new tab to analytics.
//
// It owns what is shown over the tabs: at every sign-out it takes all of it away at once (see
// takeAwayWhatShowsOverTabs). It also owns the hand-over of the tabs' stacks: they stay through
// an expiry for the parent they were built for, and at a sign-in of anyone else (as the user
// service's record of the last sign-in's end tells) every stack goes back to its root and the
// tabs are rebuilt for the one signed in now, whatever opened the start screen and whatever
// its caller asked to run after.
class QLRootViewController : public QLRootTabBarController, public SimSegmentBarDateSource {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  std::shared_ptr<QLNavigationController> childActivityNavigationController() override;
  std::shared_ptr<QLNavigationController> classNewsNavigationController() override;
  std::shared_ptr<QLNavigationController> studyAnalyticsNavigationController() override;
  std::shared_ptr<QLNavigationController> learningParkNavigationController() override;
  std::shared_ptr<QLNavigationController> mineNavigationController() override;
  // Read from the configuration on every call.
  bool isShowLearningPark() override;
  void resetViewControllers() override;

  // SimSegmentBarDateSource.
  std::ptrdiff_t numberOfBarItems(SimSegmentBar& bar) override;
  std::optional<unsigned> selectControlEventsForSegmentBar(SimSegmentBar& bar) override;
  bool segmentBarShouldSelectSameIndex(SimSegmentBar& bar) override;
  void segmentBarDefaultItem(SimSegmentBar& bar, SimTabBarItem& item, std::ptrdiff_t index) override;
  std::shared_ptr<ui::View> backgroudViewOfSegmentBar(SimSegmentBar& bar) override;

  void segmentBarDidSelectIndex(SimSegmentBar& bar, std::ptrdiff_t index, std::ptrdiff_t preIndex) override;

 private:
  // Presented screens and forms (the photo browser and pickers among them), popovers,
  // pop-up windows, alerts and action sheets go, unanimated and with none of their choices
  // made. Only the app's own alerts stay: the relogin alert and the update alert. Screens
  // pushed on the tabs stay: they belong to the tabs, which follow the next sign-in.
  void takeAwayWhatShowsOverTabs();
  // The tabs go to whoever signed in unless she is the parent they were built for.
  void handOverTabsAtSignIn();
  // The tabs the configuration asks for, on the children tab unless `keepHerTab` and her tab
  // is still where it was in the bar.
  void buildTabs(bool keepHerTab);

  fnd::ObserverToken didLogoutObserver_;
  fnd::ObserverToken didLoginObserver_;
  std::shared_ptr<QLNavigationController> childActivityNavigationController_;
  std::shared_ptr<QLNavigationController> classNewsNavigationController_;
  std::shared_ptr<QLNavigationController> studyAnalyticsNavigationController_;
  std::shared_ptr<QLNavigationController> learningParkNavigationController_;
  std::shared_ptr<QLNavigationController> mineNavigationController_;
};
