#include "bannercarousel/BannerCarousel.h"

#include <gtest/gtest.h>

#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "webimage/ImageCache.h"

namespace bannercarousel {
namespace {

using namespace std::chrono_literals;

class CarouselTapRecorder : public BannerCarouselDelegate {
 public:
  void cycleScrollViewDidSelectItemAtIndex(BannerCarousel&, std::size_t index) override { taps.push_back(index); }
  std::vector<std::size_t> taps;
};

class BannerCarouselTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    window_->makeKeyAndVisible();
    window_->addSubview(carousel_);
    carousel_->setDelegate(recorder_);
  }
  // The pages' disk-cache lookups run on the cache's queue, which outlives the test; one still
  // hashing its key while the process exits would meet OpenSSL already torn down.
  // The window would stay on screen for the next test of the process, over its own.
  void TearDown() override {
    window_->setHidden(true);
    webimage::ImageCache::shared().waitForDiskWrites();
  }
  // The banner URLs point at a closed port: the pictures stay empty, the pages do not.
  void show(std::size_t count) {
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < count; ++i) urls.push_back("http://127.0.0.1:9/banner" + std::to_string(i) + ".png");
    carousel_->setImageURLStringsGroup(urls);
    clock_.advance(0.01s);
  }

  qltest::TemporaryHome home_;
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(gfx::Rect(0, 0, 375, 667));
  std::shared_ptr<BannerCarousel> carousel_ = std::make_shared<BannerCarousel>(gfx::Rect(0, 0, 375, 100));
  std::shared_ptr<CarouselTapRecorder> recorder_ = std::make_shared<CarouselTapRecorder>();
};

TEST_F(BannerCarouselTest, TurnsEveryThreeSecondsAndWrapsFromTheLastToTheFirst) {
  show(3);
  std::vector<std::size_t> shown{carousel_->currentIndex()};
  std::vector<double> offsets{carousel_->scrollView()->contentOffset().x};
  const double start = clock_.now().count();
  auto advanceTo = [&](double t) { clock_.advance(fnd::Seconds(start + t - clock_.now().count())); };
  for (int turn = 1; turn <= 4; ++turn) {
    advanceTo(3.0 * turn - 0.1);
    EXPECT_EQ(carousel_->currentIndex(), shown.back()) << "turned early";
    advanceTo(3.0 * turn + 0.5);
    shown.push_back(carousel_->currentIndex());
    offsets.push_back(carousel_->scrollView()->contentOffset().x);
  }
  EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 0, 1}));
  // Page 1 is the first banner; the copy of the first after the last hands over to it.
  EXPECT_EQ(offsets, (std::vector<double>{375, 750, 1125, 375, 750}));
  EXPECT_EQ(carousel_->pageControl()->currentPage(), 1u);
}

TEST_F(BannerCarouselTest, DotsSitTenPointsAboveTheBottomAndHideForOneBanner) {
  show(3);
  EXPECT_EQ(carousel_->pageControl()->frame(), gfx::Rect(0, 83, 375, 7));
  EXPECT_EQ(carousel_->pageControl()->numberOfPages(), 3u);
  EXPECT_EQ(carousel_->pageControl()->pageIndicatorTintColor(), gfx::Color::white(1, 0.3));
  EXPECT_EQ(carousel_->pageControl()->currentPageIndicatorTintColor(), gfx::Color::whiteColor());
  show(1);
  EXPECT_TRUE(carousel_->pageControl()->hidesForSinglePage());
  EXPECT_EQ(carousel_->scrollView()->contentSize(), gfx::Size(375, 100));
  clock_.advance(7s);
  EXPECT_EQ(carousel_->scrollView()->contentOffset().x, 0);
}

TEST_F(BannerCarouselTest, ATapTellsTheShownBannersIndex) {
  show(3);
  clock_.advance(3.5s);
  ui::TouchDriver::tapAt({100, 50});
  clock_.advance(0.5s);
  EXPECT_EQ(recorder_->taps, (std::vector<std::size_t>{1}));
}

}  // namespace
}  // namespace bannercarousel
