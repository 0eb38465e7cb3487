#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/account/QLGuideItem.h"
#include "ui/CollectionView.h"
#include "ui/ViewController.h"

namespace ui {
class Window;
}  // namespace ui
class QLPageControl;

// The first-run guide: three pages swiped sideways in a window of their own over the app.
// While shown, the window holds the guide as its root, and the window is held for the
// process, as an alert is by its queue (one guide at a time: showing another lets the
// first go). The start button on the last page lets the window go, runs the finish block,
// gives the key window back to the app's main window and records the version as done.
class QLGuideViewController : public ui::ViewController,
                              public ui::CollectionViewDataSource,
                              public ui::CollectionViewDelegate {
 public:
  void showWithFinishBlock(std::function<void()> finishBlock);
  void didClickStartButton() { start(); }
  void start();

  std::shared_ptr<ui::Window> fadeWindow() const { return fadeWindow_.lock(); }
  const std::shared_ptr<ui::CollectionView>& guideCollectionView();
  const std::shared_ptr<QLPageControl>& pageControl();
  const std::vector<QLGuideItem>& guideViewArray() const { return guideViewArray_; }

  void viewDidLoad() override;

  std::size_t numberOfItems(ui::CollectionView&, std::size_t section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 private:
  // Tests let the guide go through it (tests/support/QLGuideViewControllerTestAccess.h).
  friend struct QLGuideViewControllerTestAccess;
  // Lets the guide on screen go unfinished, with its window.
  static void letShownGuideGo();

  // Weak: the window owns the guide.
  std::weak_ptr<ui::Window> fadeWindow_;
  std::shared_ptr<ui::CollectionView> guideCollectionView_;
  std::shared_ptr<QLPageControl> pageControl_;
  std::vector<QLGuideItem> guideViewArray_;
  std::function<void()> finishGuideBlock_;
};
