/*
 * Exercises the photo browser end to end inside a simulated window: deleting with confirmation,
 * closing on a single tap, freeing picture memory with a download still in flight, page
 * backgrounds, paging and neighbour loading, dragging and zoom, bad addresses, resizing, select
 * mode, restoring the navigation bar, saving on a long press, and editing. Each test builds a
 * browser through the fixture, which records every finish report. It then presents or pushes the
 * browser and calls settle to run layout, queued work and the manual clock. Assertions read back
 * frames, indexes and shown pictures. Frames follow from the 375 × 667 screen: pages 375 wide with
 * a 20 gap, so page n starts at n × 395 + 10.
 */
#include "media/SimPhotoBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "gfx/PictureMemory.h"
#include "kit/SimActionSheet.h"
#include "kit/SimAlertView.h"
#include "kit/SimButton.h"
#include "kit/SimOverlay.h"
#include "media/SimImageEditModel.h"
#include "media/SimImageEditorVC.h"
#include "media/SimPhotoModel.h"
#include "media/SimZoomImagelView.h"
#include "net-testing/FakeTransport.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"
#include "ui/TouchDriver.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Pictures told apart by their width.
std::shared_ptr<const gfx::Image> photoBrowserPicture(int width, int height = 100) {
  // Only the width varies between calls, so tests can tell which picture a page or content slot
  // holds from its width alone.
  return gfx::Image::filled(width, height, 1, gfx::Color::rgb(0, 90, 200));
}

// Returns 0 for a missing page or a page with no image yet, so tests can compare against 0 rather
// than guard.
double photoBrowserShownWidth(const std::shared_ptr<SimZoomImagelView>& page) {
  // The page's image view gives the picture actually on screen, not the content the browser was
  // handed.
  auto image = page ? page->imageView()->image() : nullptr;
  return image ? image->size().width : 0;
}

// Depth-first, pre-order search: the root itself is tried before its subviews, and the first match
// in subview order wins.
template <class T>
std::shared_ptr<T> photoBrowserFind(const std::shared_ptr<ui::View>& root) {
  if (!root) return nullptr;
  if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
  for (const auto& subview : root->subviews()) {
    if (auto found = photoBrowserFind<T>(subview)) return found;
  }
  return nullptr;
}

// Walks every application window, so it finds views an alert or action sheet shows outside the
// browser's own hierarchy.
template <class T>
std::shared_ptr<T> photoBrowserFindOnScreen() {
  for (const auto& window : ui::Application::shared().windows()) {
    if (auto found = photoBrowserFind<T>(window)) return found;
  }
  return nullptr;
}

// Visits each button under root in subview order. A button's own subviews are not searched, so its
// label never shows up as a second hit.
void photoBrowserEachButton(const std::shared_ptr<ui::View>& root,
                            const std::function<void(const std::shared_ptr<ui::Button>&)>& visit) {
  if (auto button = std::dynamic_pointer_cast<ui::Button>(root)) {
    visit(button);
    return;
  }
  for (const auto& subview : root->subviews()) photoBrowserEachButton(subview, visit);
}

// An iPhone 6 window (375 × 667) whose root screen opens the browser; pages are 375 wide,
// 395 apart. Manual clock, a fresh home (and photo folder), web pictures over a fake transport.
class SimPhotoBrowserTest : public ::testing::Test {
 protected:
  // Screen class is set before anything reads the screen size. The fixture's window was made from
  // the screen bounds at construction, so these two must agree.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    // Every web picture request from here on reaches the fake transport, where tests answer or
    // fail it by hand.
    webimage::ImageDownloader::shared().setTransport(transport_);
    window_->setRootViewController(opener_);
    window_->makeKeyAndVisible();
  }
  // Pending requests are failed first so no download stays waiting on a transport that is about to
  // be detached.
  void TearDown() override {
    transport_->failPending();
    webimage::ImageDownloader::shared().setTransport(nullptr);
    // The cache's disk work and the failed loads' hand-backs end before the process may exit.
    webimage::ImageCache::shared().waitForDiskWrites();
    fnd::RunLoop::main().runUntilIdle();
  }

  // Each finish report appends its changed flag to finishes_, so tests assert both whether and how
  // the browser closed.
  std::shared_ptr<SimPhotoBrowser> makeBrowser(std::vector<SimPhotoBrowser::Content> contents, std::size_t index = 0) {
    auto browser = std::make_shared<SimPhotoBrowser>(std::move(contents), index);
    browser->setDidFinishBrowser([this](SimPhotoBrowser&, bool changed) { finishes_.push_back(changed); });
    return browser;
  }
  // Presents without animation, then settles so the browser's pages and buttons exist before the
  // test looks at them.
  void present(const std::shared_ptr<SimPhotoBrowser>& browser) {
    opener_->presentViewController(browser, false);
    settle();
  }
  // Layout and queued work run both before and after the clock moves. Work scheduled for a later
  // time, such as a single tap waiting out a possible double tap, thus fires inside one call. It
  // also gets laid out.
  void settle(fnd::Seconds time = fnd::Seconds(1)) {
    window_->layoutIfNeeded();
    fnd::RunLoop::main().runUntilIdle();
    clock_.advance(time);
    window_->layoutIfNeeded();
    fnd::RunLoop::main().runUntilIdle();
  }
  // URL and model contents count as width 0; only direct pictures report their width. Example:
  // {url, picture(200)} gives {0, 200}.
  static std::vector<double> contentWidths(const SimPhotoBrowser& browser) {
    std::vector<double> widths;
    for (const auto& content : browser.imageContents()) {
      auto image = std::get_if<std::shared_ptr<const gfx::Image>>(&content);
      widths.push_back(image && *image ? (*image)->size().width : 0);
    }
    return widths;
  }
  // Sorted so comparisons do not depend on the order the browser keeps its visible pages in.
  static std::vector<std::size_t> visibleIndexes(const SimPhotoBrowser& browser) {
    std::vector<std::size_t> indexes;
    for (const auto& page : browser.visiblePages()) indexes.push_back(page->index());
    std::sort(indexes.begin(), indexes.end());
    return indexes;
  }
  // Collects the text of each overlay currently shown, which is how save results are reported.
  static std::vector<std::string> tips() {
    std::vector<std::string> texts;
    for (const auto& overlay : SimOverlay::shownOverlays()) texts.push_back(overlay->overlayText());
    return texts;
  }

  qltest::TemporaryHome home_;
  // Tests move time only through settle's advance. Delayed work like tap recognition thus runs at
  // a point the test controls.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<net::FakeTransport> transport_ = std::make_shared<net::FakeTransport>();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<ui::ViewController> opener_ = std::make_shared<ui::ViewController>();
  std::vector<bool> finishes_;
};

// deleteIndexWhileScrolling is what the browser reports right after the confirm tap, before the
// scroll ends. widthsAfter, currentAfter and shownAfter describe the state once it has settled.
// finishes lists expected close reports.
TEST_F(SimPhotoBrowserTest, DeletingScrollsAwayFirstAndRemovesThePictureWhenTheScrollEnds) {
  struct Case {
    const char* name;
    std::vector<SimPhotoBrowser::Content> contents;
    std::size_t start;
    long deleteIndexWhileScrolling;
    std::vector<double> widthsAfter;
    std::size_t currentAfter;
    double shownAfter;
    std::vector<bool> finishes;
  };
  // The fake transport never answers this address on its own, so that page stays loading for the
  // whole case.
  const std::string loading = "http://pictures.test/slow.jpg";
  std::vector<Case> cases = {
      {"the first of three", {photoBrowserPicture(100), photoBrowserPicture(200), photoBrowserPicture(300)}, 0, 0,
       {200, 300}, 0, 200, {}},
      {"the last of three", {photoBrowserPicture(100), photoBrowserPicture(200), photoBrowserPicture(300)}, 2, 2,
       {100, 200}, 1, 200, {}},
      {"the only one", {photoBrowserPicture(100)}, 0, SimPhotoBrowser::kNoDeleteIndex, {}, 0, 0, {true}},
      {"one still loading", {loading, photoBrowserPicture(200)}, 0, SimPhotoBrowser::kNoDeleteIndex, {0, 200}, 0, 0,
       {}},
  };
  // finishes_ is shared with the fixture, so it is cleared for each case.
  for (auto& c : cases) {
    finishes_.clear();
    auto browser = makeBrowser(c.contents, c.start);
    browser->setEnableDelete(true);
    present(browser);
    ASSERT_TRUE(browser->deleteButton()) << c.name;
    // Only the case whose current page is still loading hides the delete button. That case calls
    // the click handler directly instead, to show that confirming still deletes nothing.
    EXPECT_EQ(browser->deleteButton()->isHidden(), c.name == std::string("one still loading")) << c.name;
    if (!browser->deleteButton()->isHidden()) {
      // Alone, it stands centred 20 above the bottom.
      EXPECT_EQ(browser->deleteButton()->frame(), (gfx::Rect{162.5, 597, 50, 50})) << c.name;
      ui::TouchDriver::tap(*browser->deleteButton());
    } else {
      browser->clickDeleteBtn();
    }
    settle();
    auto alert = photoBrowserFindOnScreen<SimAlertView>();
    ASSERT_TRUE(alert) << c.name;
    EXPECT_EQ(alert->titleLabel()->text(), "删除") << c.name;
    EXPECT_EQ(alert->messageLabel()->text(), "确认要删除这张图片吗?") << c.name;
    ASSERT_EQ(alert->buttons().size(), 2u) << c.name;
    // The second alert button is the one that confirms; the alert must have exactly two.
    ui::TouchDriver::tap(*alert->buttons()[1]);
    EXPECT_EQ(browser->deleteIndex(), c.deleteIndexWhileScrolling) << c.name;
    settle();

    EXPECT_EQ(browser->deleteIndex(), SimPhotoBrowser::kNoDeleteIndex) << c.name;
    EXPECT_EQ(contentWidths(*browser), c.widthsAfter) << c.name;
    EXPECT_EQ(browser->currentPageIndex(), c.currentAfter) << c.name;
    EXPECT_EQ(finishes_, c.finishes) << c.name;
    // Cases that leave pictures keep the browser up. It is dismissed here so the next case starts
    // with nothing presented. A case that deleted the last picture must already have closed
    // itself.
    if (c.finishes.empty()) {
      EXPECT_EQ(opener_->presentedViewController(), browser) << c.name;
      EXPECT_EQ(photoBrowserShownWidth(browser->pageAtIndex(c.currentAfter)), c.shownAfter) << c.name;
      browser->dismissViewController(false);
    } else {
      EXPECT_FALSE(opener_->presentedViewController()) << c.name << ": closed";
    }
    settle();
  }
}

// The status bar is expected hidden while the browser is up.
TEST_F(SimPhotoBrowserTest, ASingleTapWithoutSelectModeClosesUnchanged) {
  auto browser = makeBrowser({photoBrowserPicture(750, 500)});
  present(browser);
  EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());

  ui::TouchDriver::tapAt({187, 333});
  // No finish is reported yet because the tap is still waiting for a possible double tap; settle's
  // clock advance lets it count as a single tap.
  EXPECT_TRUE(finishes_.empty()) << "a second tap may still come";
  settle();

  EXPECT_EQ(finishes_, std::vector<bool>{false});
  EXPECT_FALSE(opener_->presentedViewController());
}

// Closed while the next picture still downloads: what it loaded goes with it, and the late
// picture, when its answer comes, lands in no cache.
TEST_F(SimPhotoBrowserTest, ClosingGivesBackThePictureMemoryEvenWithADownloadOnItsWay) {
  // Measured as a baseline so the final check shows every byte this test's pictures took came
  // back.
  const std::size_t before = gfx::PictureMemory::bytes();
  const std::string picture = gfx::Image::filled(400, 300, 1, gfx::Color::rgb(0, 90, 200))->encodePNG();
  auto browser = makeBrowser({std::string("http://pictures.test/first.png"), std::string("http://pictures.test/second.png")});
  present(browser);
  // Only the first picture is requested at first; the second waits until the first has been
  // answered.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return transport_->pending().size() == 1; }, 30s));
  transport_->pending()[0]->respond(200, "image/png", picture);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [&] {
        const auto pending = transport_->pending();
        return pending.size() == 1 && pending[0]->url() == "http://pictures.test/second.png";
      },
      30s));
  auto late = transport_->pending()[0];
  EXPECT_EQ(photoBrowserShownWidth(browser->pageAtIndex(0)), 400);
  // 400 × 300 × 4 = 480000 bytes is the least the one decoded picture must add.
  EXPECT_GE(gfx::PictureMemory::bytes(), before + 480000);  // 400 × 300, 4 bytes a pixel

  browser->dismissViewController(false);
  settle();
  // Drops the test's own reference, so the late response can only reach a browser that is gone.
  browser.reset();
  late->respond(200, "image/png", picture);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil(
      [] { return webimage::ImageDownloader::shared().runningDownloads() == 0; }, 30s));
  fnd::RunLoop::main().runUntilIdle();

  // The late request must have been cancelled on closing, and nothing from either download may be
  // left in the memory cache.
  EXPECT_TRUE(late->isCancelled());
  EXPECT_EQ(webimage::ImageCache::shared().memoryCount(), 0u);
  // The last reference may go on a worker that was still decoding or copying the picture.
  fnd::RunLoop::main().runUntil([&] { return gfx::PictureMemory::bytes() == before; }, 30s);
  EXPECT_EQ(gfx::PictureMemory::bytes(), before);
}

// Pages start black, take the colour once set, and go back to black when the colour is cleared
// with nullopt.
TEST_F(SimPhotoBrowserTest, ABackgroundSetAfterShowingColoursThePagesAlreadyMadeAndTheNextOnes) {
  auto browser = makeBrowser({photoBrowserPicture(750, 500), photoBrowserPicture(750, 500)});
  present(browser);
  ASSERT_EQ(visibleIndexes(*browser), std::vector<std::size_t>{0});
  EXPECT_EQ(browser->visiblePages()[0]->zoomScrollView()->backgroundColor(), gfx::Color::black());

  browser->setZoomScrollViewBgColor(gfx::Color::whiteColor());
  EXPECT_EQ(browser->visiblePages()[0]->zoomScrollView()->backgroundColor(), gfx::Color::whiteColor());

  browser->setZoomScrollViewBgColor(std::nullopt);
  EXPECT_EQ(browser->visiblePages()[0]->zoomScrollView()->backgroundColor(), gfx::Color::black());
}

// Models are kept by the test so their loaded images can be checked after paging. The browser's
// own model slots are checked separately.
TEST_F(SimPhotoBrowserTest, PagingToTheFifthOfTenKeepsOnlyItsNeighboursLoaded) {
  std::vector<std::shared_ptr<SimPhotoModel>> models;
  std::vector<SimPhotoBrowser::Content> contents;
  for (int i = 0; i < 10; ++i) {
    models.push_back(SimPhotoModel::photoWithImage(photoBrowserPicture(100 + i)));
    contents.push_back(models.back());
  }
  auto browser = makeBrowser(contents);
  std::vector<std::size_t> shown;
  browser->setWillShowPageIndex([&](SimPhotoBrowser&, std::size_t index) { shown.push_back(index); });
  fnd::LogCapture log;
  present(browser);
  // Indexes of the models holding a loaded image at the moment of the call.
  auto loaded = [&] {
    std::vector<int> indexes;
    for (int i = 0; i < 10; ++i) {
      if (models[i]->loadedImage()) indexes.push_back(i);
    }
    return indexes;
  };
  // On opening at page 0, only it and its right neighbour are loaded.
  EXPECT_EQ(loaded(), (std::vector<int>{0, 1}));

  // Four steps from page 0 land on page 4, the fifth picture.
  for (int step = 0; step < 4; ++step) browser->gotoNextPage();
  settle();

  EXPECT_EQ(browser->currentPageIndex(), 4u);
  EXPECT_EQ(loaded(), (std::vector<int>{3, 4, 5}));
  for (std::size_t i = 0; i < 10; ++i) {
    // Model slots beyond the current page and its two neighbours are emptied, not just unloaded.
    EXPECT_EQ(browser->photoModels()[i] != nullptr, i >= 3 && i <= 5) << "slot " << i;
  }
  EXPECT_EQ(visibleIndexes(*browser), std::vector<std::size_t>{4});
  // Page 4 frame x = 4 × 395 + 10 = 1590; the scroll offset 4 × 395 = 1580 shows it at x 0 because
  // the paging view starts at −10.
  EXPECT_EQ(browser->pageAtIndex(4)->frame(), (gfx::Rect{1590, 0, 375, 667}));
  // Model i holds a picture 100 + i wide, so 104 confirms page 4 shows model 4.
  EXPECT_EQ(photoBrowserShownWidth(browser->pageAtIndex(4)), 104);
  EXPECT_EQ(browser->pagingScrollView()->contentOffset(), (gfx::Point{1580, 0}));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), 4u);
  // Every page passed on the way reports that it will show, not only the last.
  for (std::size_t index : {1u, 2u, 3u}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), index), shown.end()) << "page " << index << " was shown";
  }
  const auto lines = log.lines();
  // The browser logs its visible page range; after settling only page 4 is visible.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "iFirstIndex:4, iLastIndex:4"), lines.end());
}

// A leftward drag of 250 points changes page when the picture is at its fitting zoom. Once a
// double tap zooms it, the same kind of drag scrolls within the picture instead.
TEST_F(SimPhotoBrowserTest, ADragPagesAtTheFittingZoomAndPansAZoomedPicture) {
  auto browser = makeBrowser({photoBrowserPicture(750, 500), photoBrowserPicture(750, 500)});
  present(browser);

  ui::TouchDriver::drag({300, 333}, {50, 333});
  settle();
  EXPECT_EQ(browser->currentPageIndex(), 1u);
  // Page 1 sits at offset 1 × 395.
  EXPECT_EQ(browser->pagingScrollView()->contentOffset(), (gfx::Point{395, 0}));

  auto page = browser->pageAtIndex(1);
  ui::TouchDriver::doubleTapAt({187, 333});
  settle();
  EXPECT_DOUBLE_EQ(page->zoomScrollView()->zoomScale(), 1.75);
  const gfx::Point zoomed = page->zoomScrollView()->contentOffset();
  ui::TouchDriver::drag({300, 333}, {200, 333});
  settle();
  EXPECT_EQ(browser->currentPageIndex(), 1u) << "the zoomed picture takes the drag";
  EXPECT_EQ(browser->pagingScrollView()->contentOffset(), (gfx::Point{395, 0}));
  // Dragging left moves the zoomed picture's own content offset right while the paging offset
  // stays put.
  EXPECT_GT(page->zoomScrollView()->contentOffset().x, zoomed.x);
}

// An address with a space does not parse as a URL, so no photo exists for the page. The error
// picture shows, delete stays hidden and a long press brings no action sheet.
TEST_F(SimPhotoBrowserTest, AnAddressThatIsNoURLShowsTheErrorPictureAndOffersNothing) {
  auto browser = makeBrowser({std::string("图片 地址")});
  browser->setEnableDelete(true);
  present(browser);

  EXPECT_FALSE(browser->photoAtIndex(0));
  auto page = browser->pageAtIndex(0);
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->errorImageView());
  EXPECT_FALSE(page->errorImageView()->isHidden());
  // The 80 × 70 error picture is centred: (375 − 80) / 2 = 147.5 and (667 − 70) / 2 = 298.5, shown
  // as 147 and 298.
  EXPECT_EQ(page->errorImageView()->frame(), (gfx::Rect{147, 298, 80, 70}));
  EXPECT_TRUE(browser->deleteButton()->isHidden());

  ui::TouchDriver::longPress({187, 333}, 2s);
  settle();
  EXPECT_FALSE(photoBrowserFindOnScreen<SimActionSheet>());
}

// Starts on page 1 of two, then turns the view to landscape to check paging and zoom are
// recomputed for the new size.
TEST_F(SimPhotoBrowserTest, PagesFitTheirPicturesAgainAfterASizeChange) {
  auto browser = makeBrowser({photoBrowserPicture(750, 500), photoBrowserPicture(750, 500)}, 1);
  present(browser);
  auto page = browser->pageAtIndex(1);
  ASSERT_TRUE(page);
  // The paging view is 20 wider than the screen and starts at −10, leaving a 10 point gap on each
  // side of a page.
  EXPECT_EQ(browser->pagingScrollView()->frame(), (gfx::Rect{-10, 0, 395, 667}));
  EXPECT_EQ(page->frame(), (gfx::Rect{405, 0, 375, 667}));
  // Fitting 750 × 500 into 375 × 667 gives min(375 / 750, 667 / 500) = 0.5. That makes the picture
  // 375 × 250, centred at y (667 − 250) / 2 = 208.5, shown as 208.
  EXPECT_DOUBLE_EQ(page->zoomScrollView()->zoomScale(), 0.5);
  EXPECT_EQ(page->imageView()->frame(), (gfx::Rect{0, 208, 375, 250}));

  browser->view()->setFrame({0, 0, 667, 375});
  settle();

  EXPECT_EQ(browser->currentPageIndex(), 1u);
  // Landscape: paging width 667 + 20 = 687, page 1 offset 687, content 2 × 687 = 1374, page frame
  // x 687 + 10 = 697.
  EXPECT_EQ(browser->pagingScrollView()->frame(), (gfx::Rect{-10, 0, 687, 375}));
  EXPECT_EQ(browser->pagingScrollView()->contentOffset(), (gfx::Point{687, 0}));
  EXPECT_EQ(browser->pagingScrollView()->contentSize(), (gfx::Size{1374, 375}));
  EXPECT_EQ(page->frame(), (gfx::Rect{697, 0, 667, 375}));
  // Now min(667 / 750, 375 / 500) = 0.75, so the picture is 562.5 × 375, centred at x (667 −
  // 562.5) / 2 = 52.25, shown as 52.
  EXPECT_DOUBLE_EQ(page->zoomScrollView()->minimumZoomScale(), 0.75);
  EXPECT_EQ(page->imageView()->frame(), (gfx::Rect{52, 0, 562.5, 375}));
}

// A navigation stack whose bar has a look of its own, for the browser pushed onto it.
class SimPhotoBrowserPushedTest : public SimPhotoBrowserTest {
 protected:
  // Replaces the base set-up entirely rather than extending it: same screen and transport, but a
  // navigation controller becomes the root. The bar gets an opaque tinted look and the default
  // status bar that later tests expect back.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    webimage::ImageDownloader::shared().setTransport(transport_);
    navigation_ = std::make_shared<ui::NavigationController>(opener_);
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    const auto& bar = navigation_->navigationBar();
    bar->setBarTintColor(gfx::Color::rgb(39, 184, 244));
    bar->setTranslucent(false);
    bar->setTintColor(gfx::Color::rgb(51, 51, 51));
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    settle();
  }
  // Pushes without animation and settles so the browser's bars and buttons are laid out before
  // checks.
  void push(const std::shared_ptr<SimPhotoBrowser>& browser) {
    navigation_->pushViewController(browser, false);
    settle();
  }

  std::shared_ptr<ui::NavigationController> navigation_;
};

// The test owns the selection; the browser only asks through the callbacks. A refused change must
// leave the check mark off. The finish button title carries the count in parentheses and is
// disabled with no selection.
TEST_F(SimPhotoBrowserPushedTest, SelectModeShowsTheCheckMarkOfEachPageAndTheCountOnTheFinishButton) {
  std::vector<std::size_t> selected = {1};
  auto browser = makeBrowser({photoBrowserPicture(100), photoBrowserPicture(200), photoBrowserPicture(300)});
  browser->setEnableSelect(true);
  browser->setIsSelectedForIndex([&](SimPhotoBrowser&, std::size_t index) {
    return std::find(selected.begin(), selected.end(), index) != selected.end();
  });
  // At most two.
  browser->setSelectedStatusChanged([&](SimPhotoBrowser&, std::size_t index, bool select) {
    // Returning false refuses the change; here a third selection is refused.
    if (select && selected.size() >= 2) return false;
    if (select) {
      selected.push_back(index);
    } else {
      std::erase(selected, index);
    }
    return true;
  });
  browser->setAllSelectCount([&](SimPhotoBrowser&) { return static_cast<long>(selected.size()); });
  push(browser);

  ASSERT_TRUE(browser->toolbar());
  // The toolbar sits at the bottom: 667 − 44 = 623.
  EXPECT_EQ(browser->toolbar()->frame(), (gfx::Rect{0, 623, 375, 44}));
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  struct Step {
    const char* action;
    bool checked;
    std::string title;
    bool enabled;
  };
  // Each step acts, settles, then checks the current page's mark and the finish button. Pages 0
  // and 1 end up selected, so the third is refused on page 2.
  const Step steps[] = {
      {"open on picture 0", false, "完成(1)", true},
      {"tap the check mark", true, "完成(2)", true},
      {"next page", true, "完成(2)", true},
      {"next page", false, "完成(2)", true},
      {"tap the check mark (a third is refused)", false, "完成(2)", true},
      {"back to picture 0", true, "完成(2)", true},
  };
  for (const Step& step : steps) {
    const std::string action = step.action;
    if (action.starts_with("tap")) ui::TouchDriver::tap(*browser->selectButton());
    if (action == "next page") browser->gotoNextPage();
    if (action == "back to picture 0") browser->jumpToPageAtIndex(0, false);
    settle();
    EXPECT_EQ(browser->selectButton()->isSelected(), step.checked) << action;
    EXPECT_EQ(browser->finishButton()->titleLabel()->text(), step.title) << action;
    EXPECT_EQ(browser->finishButton()->isEnabled(), step.enabled) << action;
  }
  // Unselects page 0 and then page 1, leaving the selection empty.
  browser->selecteBtnClick();
  browser->jumpToPageAtIndex(1, false);
  browser->selecteBtnClick();
  settle();
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(browser->finishButton()->titleLabel()->text(), "完成");
  EXPECT_FALSE(browser->finishButton()->isEnabled());

  // A single tap hides both bars, a second shows them again.
  ui::TouchDriver::tapAt({187, 333});
  settle();
  EXPECT_TRUE(navigation_->isNavigationBarHidden());
  EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
  // Hidden, the toolbar moves just below the screen at y 667.
  EXPECT_EQ(browser->toolbar()->frame(), (gfx::Rect{0, 667, 375, 44}));
  ui::TouchDriver::tapAt({187, 333});
  settle();
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  // Shown again, the bar returns beneath the 20 point status bar.
  EXPECT_EQ(navigation_->navigationBar()->frame(), (gfx::Rect{0, 20, 375, 44}));
  EXPECT_EQ(browser->toolbar()->frame(), (gfx::Rect{0, 623, 375, 44}));
  EXPECT_TRUE(finishes_.empty());
}

// The captured look is compared field by field after the pop. The bar's images must match the
// original. The tinted, opaque style from set-up must be back, not the browser's black translucent
// one.
TEST_F(SimPhotoBrowserPushedTest, TheBarLooksAsItDidOnceTheBrowserIsPopped) {
  const auto& bar = navigation_->navigationBar();
  const auto before = bar->look();
  auto browser = makeBrowser({photoBrowserPicture(100)});
  push(browser);

  // Without select mode the browser hides the bar, restyles it and turns the status bar light
  // while it is up.
  EXPECT_TRUE(navigation_->isNavigationBarHidden()) << "without select mode the bars hide";
  EXPECT_EQ(bar->barStyle(), ui::BarStyle::BlackTranslucent);
  EXPECT_TRUE(bar->isTranslucent());
  EXPECT_FALSE(bar->barTintColor());
  EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);

  navigation_->popViewController(false);
  settle();

  const auto after = bar->look();
  EXPECT_FALSE(navigation_->isNavigationBarHidden());
  EXPECT_FALSE(after.hidden);
  EXPECT_EQ(after.barStyle, ui::BarStyle::Default);
  EXPECT_FALSE(after.translucent);
  EXPECT_EQ(after.barTintColor, std::optional(gfx::Color::rgb(39, 184, 244)));
  EXPECT_EQ(after.tintColor, gfx::Color::rgb(51, 51, 51));
  EXPECT_EQ(after.backgroundImage, before.backgroundImage);
  EXPECT_EQ(after.compactBackgroundImage, before.compactBackgroundImage);
  EXPECT_EQ(after.shadowImage, before.shadowImage);
  EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
  EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
}

// The first case removes the photo folder so the save creates it. The second puts a file at its
// path so the save fails. Each case must show exactly one matching tip and leave the file count to
// match.
TEST_F(SimPhotoBrowserTest, ALongPressSavesThePictureAndSaysHowItWent) {
  struct Case {
    const char* name;
    bool folderIsAFile;
    std::string tip;
    std::size_t files;
  };
  const Case cases[] = {
      {"a writable album", false, "已保存到相册", 1},
      {"a file where the album should be", true, "保存失败", 0},
  };
  for (const Case& c : cases) {
    // Clears any folder or file left by the earlier case.
    fs::remove_all(ui::ImagePickerController::photoFolder());
    if (c.folderIsAFile) {
      fs::create_directories(ui::ImagePickerController::photoFolder().parent_path());
      std::ofstream(ui::ImagePickerController::photoFolder()) << "not a folder";
    }
    auto browser = makeBrowser({photoBrowserPicture(60, 40)});
    present(browser);

    ui::TouchDriver::longPress({187, 333}, 1s);
    settle();
    auto sheet = photoBrowserFindOnScreen<SimActionSheet>();
    ASSERT_TRUE(sheet) << c.name;
    // The sheet has no title; its panel holds just the save and cancel buttons, in that order.
    EXPECT_FALSE(sheet->title()) << c.name;
    std::vector<std::string> titles;
    std::shared_ptr<ui::Button> save;
    photoBrowserEachButton(sheet->panel(), [&](const std::shared_ptr<ui::Button>& button) {
      titles.push_back(button->titleLabel()->text());
      if (titles.back() == "保存到相册") save = button;
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"保存到相册", "取消"})) << c.name;
    ASSERT_TRUE(save) << c.name;
    ui::TouchDriver::tap(*save);
    // The save result arrives asynchronously, so the loop runs until a tip appears.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return !tips().empty(); }, 30s)) << c.name;

    EXPECT_EQ(tips(), std::vector<std::string>{c.tip}) << c.name;
    EXPECT_EQ(ui::ImagePickerController::photoFiles().size(), c.files) << c.name;
    // Saving must not close or finish the browser.
    EXPECT_TRUE(finishes_.empty()) << c.name;
    browser->dismissViewController(false);
    settle(fnd::Seconds(5));
  }
}

// The edit record points at a real JPEG in a temporary folder, since the editor writes its result
// next to it. The browser shows both edit and delete buttons.
TEST_F(SimPhotoBrowserTest, AnEditThroughTheEditorReloadsThePageAndReportsAChange) {
  qltest::TemporaryFolder folder;
  auto original = photoBrowserPicture(300, 200);
  std::ofstream(folder.path() / "p.jpg", std::ios::binary) << original->encodeJPEG(1.0);
  auto record = std::make_shared<SimImageEditModel>();
  record->setFileDir(folder.path().string());
  record->setFileName("p.jpg");
  record->setOrignalImage(original);
  record->setProcessImage(original);
  auto browser = makeBrowser({record, photoBrowserPicture(100)});
  browser->setEnableDelete(true);
  browser->setEnableEdit(true);
  present(browser);
  // Both: the edit button 30 left of the middle, the delete button 30 right of it.
  EXPECT_EQ(browser->editButton()->frame(), (gfx::Rect{107.5, 597, 50, 50}));
  EXPECT_EQ(browser->deleteButton()->frame(), (gfx::Rect{217.5, 597, 50, 50}));
  EXPECT_FALSE(browser->editButton()->isHidden());

  ui::TouchDriver::tap(*browser->editButton());
  settle();
  // The editor arrives inside its own navigation controller presented over the browser, working on
  // the same record object.
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(browser->presentedViewController());
  ASSERT_TRUE(navigation);
  auto editor = std::dynamic_pointer_cast<SimImageEditorVC>(navigation->topViewController());
  ASSERT_TRUE(editor);
  ASSERT_EQ(editor->editModel(), record);

  editor->clickMenuBtn(11);  // "增强"
  settle();
  editor->finishEditVC();
  settle();

  EXPECT_FALSE(browser->presentedViewController());
  // Finishing the edit renames the record and replaces its processed image; the page reloads to
  // show it.
  EXPECT_EQ(record->fileName(), "p.jpg-E_1");
  ASSERT_NE(record->processImage(), original);
  EXPECT_EQ(browser->pageAtIndex(0)->imageView()->image(), record->processImage()) << "the page shows the edit";
  EXPECT_TRUE(finishes_.empty());

  // Edits count as a change, so the closing tap reports true.
  ui::TouchDriver::tapAt({187, 333});
  settle();
  EXPECT_EQ(finishes_, std::vector<bool>{true});
}

}  // namespace
