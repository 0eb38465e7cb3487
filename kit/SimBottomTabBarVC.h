#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "kit/SimSegmentBar.h"
#include "ui/TabBarController.h"

// A tab bar controller whose visible bar is a segment bar laid inside the system tab bar,
// in place of the system's own buttons (cleared after every layout pass). The two
// selections follow each other both ways without echoes; selecting the selected tab again
// by code pops its stack to the root. Hiding moves the bar just below the view.
class SimBottomTabBarVC : public ui::TabBarController, public SimSegmentBarDelegate {
 public:
  const std::shared_ptr<SimSegmentBar>& tabBarView() const { return tabBarView_; }
  // Becomes the bar's delegate and installs it, in every case re-laying bar and content.
  void setTabBarView(const std::shared_ptr<SimSegmentBar>& bar);
  // YES only while this controller itself moves the segment bar's selection.
  bool innerSet() const { return innerSet_; }

  // The system bar's new buttons are cleared at once.
  void setViewControllers(std::vector<std::shared_ptr<ui::ViewController>> controllers,
                          bool animated = false) override;
  // An index outside the tabs is ignored, by the bar too.
  void setSelectedIndex(std::size_t index) override;
  // Subclasses that override it call this first.
  void segmentBarDidSelectIndex(SimSegmentBar& bar, std::ptrdiff_t index, std::ptrdiff_t preIndex) override;

  // The bar's top edge at the view's height.
  bool tabBarHide();
  void setTabBarHide(bool hide);
  // Animated: over 0.3 s.
  void setTabBarHide(bool hide, bool animated);

  // Counts below 1 (and texts that are no number) clear the item's badge.
  void setBadgeValue(const std::string& value, std::ptrdiff_t index);
  // Empty for counts below 1, for an item without a badge and before a bar is installed.
  std::string badgeValueForIndex(std::ptrdiff_t index) const;

  void removeTabBarSubview();
  void updateTabBar();
  void updateContainerViewFrame();

  void viewWillLayoutSubviews() override;
  void viewDidLayoutSubviews() override;

 private:
  std::shared_ptr<SimSegmentBar> tabBarView_;
  bool innerSet_ = false;
};
