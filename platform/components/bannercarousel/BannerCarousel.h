#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace fnd {
class Timer;
}  // namespace fnd

namespace ui {
class ImageView;
class PageControl;
}  // namespace ui

namespace bannercarousel {

class BannerCarousel;

class BannerCarouselDelegate {
 public:
  virtual ~BannerCarouselDelegate() = default;
  virtual void cycleScrollViewDidSelectItemAtIndex(BannerCarousel& carousel, std::size_t index) = 0;
};

// Pictures from a list of image URLs as pages in an endless loop: past the last comes the
// first again. It turns to the next page every interval on the clock (not while a finger
// holds it) and tells its delegate the index of a tapped page. The page dots sit centred
// 10 points above the bottom and hide for a single page. Make it with std::make_shared.
class BannerCarousel : public ui::View, public ui::ScrollViewDelegate {
 public:
  explicit BannerCarousel(const gfx::Rect& frame = {});
  ~BannerCarousel() override;

  const std::vector<std::string>& imageURLStringsGroup() const { return urls_; }
  void setImageURLStringsGroup(std::vector<std::string> urls);
  fnd::Seconds autoScrollTimeInterval() const { return interval_; }
  void setAutoScrollTimeInterval(fnd::Seconds interval);

  std::shared_ptr<BannerCarouselDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BannerCarouselDelegate> delegate) { delegate_ = std::move(delegate); }

  // The banner shown now (0 when there is none).
  std::size_t currentIndex() const;
  // Made on first use.
  const std::shared_ptr<ui::PageControl>& pageControl();
  const std::shared_ptr<ui::ScrollView>& scrollView();

  void layoutSubviews() override;
  void didMoveToWindow() override;
  std::string className() const override { return "BannerCarousel"; }

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

 private:
  void makeSubviews();
  void rebuildPages();
  // Jumps from a copy at either end to the banner it copies.
  void wrapIfAtCopy();
  void turnPage();
  void startTimer();
  void stopTimer();
  std::size_t pageCount() const;

  std::vector<std::string> urls_;
  std::vector<std::shared_ptr<ui::ImageView>> pages_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::weak_ptr<BannerCarouselDelegate> delegate_;
  std::shared_ptr<fnd::Timer> timer_;
  fnd::Seconds interval_{3};
};

}  // namespace bannercarousel
