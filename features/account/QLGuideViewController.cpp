/*
 * Shows the first-run guide in a full-screen window that a process-wide static keeps alive, and
 * that window is the only owner of the guide. `viewDidLoad` builds the page items, the paged
 * collection view and, for more than one page, the dot control. Scrolling moves the dots, and a
 * tap on the dots scrolls the pages. The last page's button calls `start`, which releases the
 * window, runs the finish block, returns the key window to the app's main window, then records the
 * guide as seen.
 */
#include "features/account/QLGuideViewController.h"

#include <cmath>

#include "features/account/QLAppGuideTheme.h"
#include "features/account/QLGuideCollectionCell.h"
#include "features/account/QLHorizontalCollectionViewLayout.h"
#include "features/account/QLUserGuideManager.h"
#include "kit/QLPageControl.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// The guide's window on screen. Never destroyed: a window must not go at exit, after the
// run loop and the application it belongs to.
std::shared_ptr<ui::Window>& guideWindowOnScreen() {
  static auto* window = new std::shared_ptr<ui::Window>();
  return *window;
}

}  // namespace

void QLGuideViewController::showWithFinishBlock(std::function<void()> finishBlock) {
  finishGuideBlock_ = std::move(finishBlock);
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  fadeWindow_ = window;
  // Replacing the stored window releases any earlier guide's window, and with it that guide and
  // its pages.
  guideWindowOnScreen() = window;
  window->setRootViewController(sharedAs<QLGuideViewController>());
  window->setBackgroundColor(gfx::Color::whiteColor());
  window->makeKeyAndVisible();
}

// Clears whichever window is stored, whether or not it belongs to the guide this is called
// through.
void QLGuideViewController::letShownGuideGo() { guideWindowOnScreen().reset(); }

void QLGuideViewController::start() {
  // The window is the guide's last owner: without this the guide would go inside its own
  // method when the window does.
  auto self = sharedAs<QLGuideViewController>();
  // The static is cleared only while it still holds this guide's window, so a guide shown later
  // over this one keeps its window.
  if (auto window = fadeWindow_.lock(); window && window == guideWindowOnScreen()) guideWindowOnScreen().reset();
  // The finish block runs with the guide's window already released but the guide still held by
  // `self`.
  if (finishGuideBlock_) finishGuideBlock_();
  // With no delegate, or a delegate without a window, no window is made key.
  if (auto delegate = ui::Application::shared().delegate()) {
    if (auto window = delegate->window()) window->makeKeyAndVisible();
  }
  // Saved last, after the finish block and the key-window change.
  QLUserGuideManager::saveUserGuideForKey(QLUserGuideManager::kVersionGuideKey);
}

void QLGuideViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const char* const images[] = {"icon_guide_1", "icon_guide_2", "icon_guide_3"};
  const char* const titles[] = {"陪伴孩子成长", "孩子的表现", "与老师互动"};
  const char* const subTitles[] = {"不论相隔多远,第一时间和孩子分享进步的喜悦", "随时随地查看孩子作业情况和老师的评价",
                                   "查看老师分享的课堂精彩瞬间,参与家长之间讨论"};
  // The three arrays are read in parallel, so they must stay the same length; the count comes from
  // the images.
  const std::size_t count = std::size(images);
  guideViewArray_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Only the last page has the button that ends the guide.
    guideViewArray_.push_back(QLGuideItem::itemWithImageName(images[i], titles[i], subTitles[i], i + 1 == count));
  }
  view()->addSubview(guideCollectionView());
  // A single page gets no dot control.
  if (guideViewArray_.size() > 1) view()->addSubview(pageControl());
  // Assumes the layout is the one made in `guideCollectionView`. Setting the item size again
  // invalidates the layout before the first reload.
  auto layout = std::static_pointer_cast<QLHorizontalCollectionViewLayout>(guideCollectionView_->collectionViewLayout());
  layout->setItemSize(ui::Screen::main().bounds().size);
  guideCollectionView_->reloadData();
}

const std::shared_ptr<ui::CollectionView>& QLGuideViewController::guideCollectionView() {
  if (guideCollectionView_) return guideCollectionView_;
  auto layout = std::make_shared<QLHorizontalCollectionViewLayout>();
  layout->setItemSize(ui::Screen::main().bounds().size);
  guideCollectionView_ = std::make_shared<ui::CollectionView>(view()->bounds(), layout);
  auto self = sharedAs<QLGuideViewController>();
  // The guide is both data source and delegate; `scrollViewDidScroll` reaches it through the
  // delegate.
  guideCollectionView_->setDataSource(self);
  guideCollectionView_->setDelegate(self);
  guideCollectionView_->setPagingEnabled(true);
  guideCollectionView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  guideCollectionView_->setShowsHorizontalScrollIndicator(false);
  guideCollectionView_->setBackgroundColor(gfx::Color::whiteColor());
  // Cells are dequeued through `QLGuideCollectionCell::cell`, so each one arrives with its
  // subviews and button action in place.
  guideCollectionView_->registerCell(QLGuideCollectionCell::kReuseIdentifier, &QLGuideCollectionCell::cell);
  return guideCollectionView_;
}

const std::shared_ptr<QLPageControl>& QLGuideViewController::pageControl() {
  if (pageControl_) return pageControl_;
  gfx::Size screen = ui::Screen::main().bounds().size;
  pageControl_ = std::make_shared<QLPageControl>(gfx::Rect{0, screen.height - 51, view()->bounds().size.width, 12});
  pageControl_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  gfx::Color grey = gfx::Color::rgb(204, 204, 204);
  pageControl_->setDotColor(grey);
  // Both dots share one colour; only the size, 6 against 4, marks the current page.
  pageControl_->setSelectedDotColor(grey);
  pageControl_->setDotSize(4);
  pageControl_->setSelectedDotSize(6);
  pageControl_->setDotSpacing(9);
  pageControl_->setNumberOfPages(static_cast<long>(guideViewArray_.size()));
  auto frame = pageControl_->frame();
  // The first frame's y is replaced. On a 667-high screen the 12-high control ends up at 667 - 56
  // - 12 = 599.
  frame.origin.y = screen.height - QLAppGuideTheme::guidePageCotrolBottomPadding() - frame.size.height;
  pageControl_->setFrame(frame);
  // The guide owns the control, so the action holds the guide weakly to avoid a cycle.
  std::weak_ptr<QLGuideViewController> weakGuide = sharedAs<QLGuideViewController>();
  pageControl_->addTarget(
      weakGuide,
      [weakGuide](ui::Control& control, const ui::Event*) {
        auto guide = weakGuide.lock();
        if (!guide) return;
        auto& pages = static_cast<QLPageControl&>(control);
        double width = guide->guideCollectionView()->bounds().size.width;
        // Scrolls, animated, to the selected page times the width: page 1 of a 375-wide view goes
        // to x = 375.
        guide->guideCollectionView()->setContentOffset({static_cast<double>(pages.currentPage()) * width, 0}, true);
      },
      ui::ControlEventValueChanged);
  return pageControl_;
}

std::size_t QLGuideViewController::numberOfItems(ui::CollectionView&, std::size_t) { return guideViewArray_.size(); }

std::shared_ptr<ui::CollectionViewCell> QLGuideViewController::cellForItem(ui::CollectionView& view,
                                                                          ui::IndexPath indexPath) {
  auto cell = std::static_pointer_cast<QLGuideCollectionCell>(
      view.dequeueReusableCell(QLGuideCollectionCell::kReuseIdentifier, indexPath));
  // The row is in range because `numberOfItems` returns this vector's size.
  cell->setGuideItem(guideViewArray_[indexPath.row]);
  std::weak_ptr<QLGuideViewController> weakGuide = sharedAs<QLGuideViewController>();
  // Set again on every dequeue, replacing the block a reused cell held.
  cell->setDidClickStartButton([weakGuide] {
    if (auto guide = weakGuide.lock()) guide->didClickStartButton();
  });
  return cell;
}

void QLGuideViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  double width = scrollView.bounds().size.width;
  // Skips a zero or near-zero width, which would otherwise be a division by zero.
  if (width <= 0.1) return;
  // Rounded down, so a page counts only once fully reached: x = 374 of 375 gives 0, 375 gives 1
  // and 749.5 gives 1.
  pageControl()->setCurrentPage(static_cast<long>(std::floor(scrollView.contentOffset().x / width)));
}
