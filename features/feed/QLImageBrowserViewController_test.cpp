/*
 * Tests the picture browser on a simulated 375 × 667 screen: fitted frames as a table, then a
 * fixture that opens the browser over a thumbnail, serves pictures through a fake transport and
 * drives animations with a manual clock. Pictures cached on disk beforehand take the zoom-out
 * path, and pictures answered over the transport take the download path. Taps go through the touch
 * driver. Model frames give final values and presentation frames give in-flight ones.
 */
#include "features/feed/QLImageBrowserViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analytics/AnalyticsClient.h"
#include "features/feed/QLImageBrowserModel.h"
#include "features/feed/QLImageBrowserViewCell.h"
#include "features/feed/QLImageBrowserViewController+SaveImageTip.h"
#include "features/feed/QLImageBrowserZoomImageView.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "kit/QLPageControl.h"
#include "kit/SimOverlay.h"
#include "net-testing/FakeTransport.h"
#include "progressoverlay/ProgressOverlay.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImagePickerController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "tests/support/ScreenLeftovers.h"
#include "ui/Window.h"
#include "webimage/ImageDownloader.h"

namespace {

// Presentation frames come from interpolation, so they are compared within 1e-6 rather than
// exactly.
void expectBrowserRect(const gfx::Rect& actual, const gfx::Rect& expected) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6);
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6);
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
}

TEST(QLImageBrowserTargetFrameTest, EachPictureFitsTheScreenKeepingItsAspect) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);  // 375 × 667
  struct Case {
    const char* name;
    gfx::Size picture;
    gfx::Rect frame;
  };
  // Traced through the fit: 2000 × 3000 takes scale min(0.1875, 0.222) = 0.1875 for 375 × 562.5 at
  // y 52.25; 1000 × 2668 takes min(0.375, 0.25) = 0.25 for 250 × 667 at x 62.5; 100 × 100 takes
  // 3.75 for 375 × 375 at y 146. A 1e-8 width is under the float epsilon and gives the empty rect.
  const Case cases[] = {
      {"no picture", {0, 0}, {0, 0, 0, 0}},
      {"no height", {750, 0}, {0, 0, 0, 0}},
      {"below the float epsilon", {1e-8, 500}, {0, 0, 0, 0}},
      {"wide", {750, 500}, {0, 208.5, 375, 250}},
      {"tall, width-bound", {2000, 3000}, {0, 52.25, 375, 562.5}},
      {"tall, height-bound", {1000, 2668}, {62.5, 0, 250, 667}},
      {"square", {100, 100}, {0, 146, 375, 375}},
      {"the 1 × 1 placeholder", {1, 1}, {0, 146, 375, 375}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QLImageBrowserViewController::getBigImageRectWithNailImage(c.picture), c.frame) << c.name;
  }
}

TEST(QLImageBrowserTargetFrameTest, ThePictureIsCentredOnWholePointsWhereItIsSmaller) {
  struct Case {
    gfx::Rect image;
    gfx::Size own;
    gfx::Rect centred;
  };
  // A side smaller than the page is centred with its origin dropped to a whole point: x = (375 −
  // 100) / 2 = 137.5 expects 137, y = (667 − 250) / 2 = 208.5 expects 208. A side larger than the
  // page starts at 0.
  const Case cases[] = {
      {{9, 9, 100, 51}, {375, 667}, {137, 308, 100, 51}},
      {{0, 0, 1125, 2001}, {375, 667}, {0, 0, 1125, 2001}},
      {{0, 0, 1125, 250}, {375, 667}, {0, 208, 1125, 250}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QLImageBrowserZoomImageView::centredFrame(c.image, c.own), c.centred);
  }
}

// An iPhone 6 window whose screen shows a 100 × 80 thumbnail at (20, 100) holding a 150 × 100
// picture; pictures come over the fake transport, on the manual clock.
class QLImageBrowserViewControllerTest : public ::testing::Test {
 protected:
  static constexpr const char* kBig = "http://pictures.test/big.jpg";

  // The thumbnail view is 100 × 80 but its picture 150 × 100, so the thumbnail's frame and a fit
  // from its picture differ; aspect fill lets tests check that the page copies it. The analytics
  // record count is taken as the base for newEvents.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    webimage::ImageDownloader::shared().setTransport(transport_);
    ql_saveImageTipLoad();
    thumbnail_->setImage(gfx::Image::filled(150, 100, 1, gfx::Color::rgb(0, 128, 0)));
    thumbnail_->setContentMode(ui::ContentMode::ScaleAspectFill);
    opener_->view()->addSubview(thumbnail_);
    window_->makeKeyAndVisible();
    window_->setRootViewController(opener_);
    seenEvents_ = analytics::AnalyticsClient::shared().records().size();
  }
  // The tips and alerts of a save, and the browser presented, would stay for the next test.
  void TearDown() override {
    // Failing pending exchanges ends downloads still waiting, and the clock advance runs out any
    // animation.
    transport_->failPending();
    webimage::ImageDownloader::shared().setTransport(nullptr);
    qltest::clearScreenLeftovers();
    clock_.advance(fnd::Seconds(1));
  }

  std::shared_ptr<QLImageBrowserModel> browserItem(const std::string& url) {
    auto item = std::make_shared<QLImageBrowserModel>();
    item->setLargeImageURL(fnd::Url::parse(url));
    item->setSourceThumbImageView(thumbnail_);
    return item;
  }
  // Waits for the disk write because cellForItem asks diskImageExists synchronously; an unwritten
  // picture would send the page down the download path.
  static void browserCache(const std::string& url, int width, int height) {
    auto& downloader = webimage::ImageDownloader::shared();
    downloader.saveImageToCache(gfx::Image::filled(width, height, 1, gfx::Color::rgb(200, 0, 0)), url);
    downloader.imageCache().waitForDiskWrites();
  }
  // Save is enabled before presenting because viewDidLoad adds the button only when it is set;
  // layoutIfNeeded makes the collection view create the visible cells.
  void open(std::vector<std::shared_ptr<QLImageBrowserModel>> items, long index = 0) {
    browser_ = std::make_shared<QLImageBrowserViewController>(std::move(items), index);
    browser_->setSaveEnable(true);
    browser_->showBrowserInCurrentViewController(opener_);
    browser_->view()->layoutIfNeeded();
    fnd::RunLoop::main().runUntilIdle();
  }
  std::shared_ptr<QLImageBrowserViewCell> page(std::size_t index) {
    return std::dynamic_pointer_cast<QLImageBrowserViewCell>(browser_->collectionView()->cellForItem({0, index}));
  }
  std::shared_ptr<ui::ImageView> picture(std::size_t index) { return page(index)->imageView()->zoomImageView(); }
  // The presentation layer's frame is what is drawn now, mid-animation, while frame() already
  // holds the animation's end.
  static gfx::Rect onScreen(const ui::View& view) { return view.layer()->presentationLayer()->frame(); }
  bool spinning(std::size_t index) {
    return progressoverlay::ProgressOverlay::overlayForView(*page(index)->imageView()) != nullptr;
  }
  std::vector<std::string> requested() const {
    std::vector<std::string> urls;
    for (const auto& exchange : transport_->exchanges()) urls.push_back(exchange->url());
    return urls;
  }
  // The downloader asks its disk cache first, on a queue of its own: a picture's request
  // starts on a later turn of the main queue, however soon the browser opened.
  bool requestsStarted(std::size_t count) {
    return fnd::RunLoop::main().runUntil([&] { return transport_->exchanges().size() >= count; },
                                         fnd::Seconds(30));
  }
  // Waits for the numbered exchange to exist, then answers it with a JPEG of the given size and
  // lets decoding finish.
  void answerPicture(std::size_t exchange, int width, int height) {
    ASSERT_TRUE(requestsStarted(exchange + 1));
    transport_->exchanges().at(exchange)->respond(
        200, "image/jpeg", gfx::Image::filled(width, height, 1, gfx::Color::rgb(0, 0, 200))->encodeJPEG(0.9));
    settle();
  }
  // Decoding runs on the global queue: wait for its delivery, then for nothing more to run.
  void settle() {
    fnd::RunLoop::main().runUntil([] { return webimage::ImageDownloader::shared().runningDownloads() == 0; },
                                  fnd::Seconds(30));
    fnd::RunLoop::main().runUntilIdle();
  }
  std::vector<std::string> newEvents() {
    auto all = analytics::AnalyticsClient::shared().records();
    std::vector<std::string> ids;
    for (std::size_t i = seenEvents_; i < all.size(); ++i) ids.push_back(all[i].id);
    seenEvents_ = all.size();
    return ids;
  }
  std::vector<std::string> tips() {
    std::vector<std::string> texts;
    for (const auto& overlay : SimOverlay::shownOverlays()) texts.push_back(overlay->overlayText());
    return texts;
  }
  // The screen's middle, covered by both the fitted picture and the thumbnail-sized one.
  void tapPicture() {
    ui::TouchDriver::tapAt({187, 333});
    clock_.advance(fnd::Seconds(0.4));  // the single tap waits for a second one
    fnd::RunLoop::main().runUntilIdle();
  }

  qltest::TemporaryHome home_;
  fnd::ManualClock& clock_ = fnd::useManualClock();
  std::shared_ptr<net::FakeTransport> transport_ = std::make_shared<net::FakeTransport>();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  std::shared_ptr<ui::ViewController> opener_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::ImageView> thumbnail_ = std::make_shared<ui::ImageView>(gfx::Rect{20, 100, 100, 80});
  std::shared_ptr<QLImageBrowserViewController> browser_;
  std::size_t seenEvents_ = 0;
};

TEST_F(QLImageBrowserViewControllerTest, ACachedPictureZoomsOutOfItsThumbnailInHalfASecond) {
  browserCache(kBig, 750, 500);
  open({browserItem(kBig)});

  ASSERT_EQ(opener_->presentedViewController(), browser_);
  EXPECT_EQ(browser_->view()->backgroundColor(), gfx::Color::black());
  // 425 = 375 + the 50-point gap; the save button's x is 375 − 21 − 84 = 270.
  EXPECT_EQ(browser_->collectionView()->frame(), (gfx::Rect{0, 0, 425, 667}));
  EXPECT_EQ(browser_->saveButton()->frame(), (gfx::Rect{270, 21, 84, 32}));
  EXPECT_EQ(browser_->saveButton()->titleLabel()->text(), "保存图片");
  EXPECT_TRUE(browser_->pageControl()->isHidden());  // one item: no dots
  EXPECT_TRUE(requested().empty());                 // and no neighbours to fetch
  EXPECT_FALSE(spinning(0));
  EXPECT_EQ(picture(0)->contentMode(), ui::ContentMode::ScaleAspectFill);
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{0, 208.5, 375, 250}));
  EXPECT_EQ(onScreen(*picture(0)), (gfx::Rect{20, 100, 100, 80}));

  clock_.advance(fnd::Seconds(0.25));  // halfway: the ease-in-out curve is there too
  // The ease-in-out midpoint is halfway: x = 20 + (0 − 20) / 2 = 10, y = 100 + (208.5 − 100) / 2 =
  // 154.25, width 100 + 275 / 2 = 237.5, height 80 + 170 / 2 = 165.
  expectBrowserRect(onScreen(*picture(0)), {10, 154.25, 237.5, 165});
  clock_.advance(fnd::Seconds(0.25));
  expectBrowserRect(onScreen(*picture(0)), {0, 208.5, 375, 250});
}

// Only page 1 is cached, so the only requests are its two neighbours; the offset is one page of
// 425.
TEST_F(QLImageBrowserViewControllerTest, ThreeItemsOpenedInTheMiddleFetchBothNeighbours) {
  browserCache("http://pictures.test/1.jpg", 100, 100);
  open({browserItem("http://pictures.test/0.jpg"), browserItem("http://pictures.test/1.jpg"),
        browserItem("http://pictures.test/2.jpg")},
       1);

  EXPECT_EQ(browser_->collectionView()->contentOffset(), (gfx::Point{425, 0}));
  EXPECT_EQ(browser_->currentIndex(), 1);
  EXPECT_FALSE(browser_->pageControl()->isHidden());
  EXPECT_EQ(browser_->pageControl()->numberOfPages(), 3);
  EXPECT_EQ(browser_->pageControl()->frame(), (gfx::Rect{0, 637, 375, 10}));
  ASSERT_TRUE(requestsStarted(2));
  EXPECT_EQ(requested(), (std::vector<std::string>{"http://pictures.test/0.jpg", "http://pictures.test/2.jpg"}));
  // The page's own picture, square, sets its frame; the zoom from the thumbnail runs.
  EXPECT_EQ(picture(1)->frame(), (gfx::Rect{0, 146, 375, 375}));
}

TEST_F(QLImageBrowserViewControllerTest, AnUncachedPictureGrowsFromTheThumbnailsSizeToItsOwnAspect) {
  open({browserItem(kBig)});

  ASSERT_TRUE(requestsStarted(1));
  ASSERT_EQ(requested(), (std::vector<std::string>{kBig}));
  EXPECT_TRUE(spinning(0));
  EXPECT_EQ(picture(0)->image(), nullptr);
  // Thumbnail-sized and centred: (375 − 100) / 2 = 137.5, (667 − 80) / 2 = 293.5.
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{137.5, 293.5, 100, 80}));

  // 1080 × 1440 fits at scale min(375 / 1080, 667 / 1440) = 375 / 1080, giving 375 × 500 at y =
  // (667 − 500) / 2 = 83.5.
  answerPicture(0, 1080, 1440);
  EXPECT_FALSE(spinning(0));
  ASSERT_TRUE(picture(0)->image());
  // The large picture's aspect, not the thumbnail's 3 : 2.
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{0, 83.5, 375, 500}));
  EXPECT_EQ(browser_->bigRectArray(), (std::vector<gfx::Rect>{{0, 83.5, 375, 500}}));
  // Drawn at the thumbnail size until the clock moves, then at the fit after the half-second
  // animation.
  expectBrowserRect(onScreen(*picture(0)), {137.5, 293.5, 100, 80});
  clock_.advance(fnd::Seconds(0.5));
  expectBrowserRect(onScreen(*picture(0)), {0, 83.5, 375, 500});
}

TEST_F(QLImageBrowserViewControllerTest, AFailedDownloadLeavesThePageWithoutAPictureAtTheThumbnailsSize) {
  open({browserItem(kBig)});
  ASSERT_TRUE(requestsStarted(1));
  // A 404 still removes the overlay but sets no picture, so the frame stays where
  // loadBigImageWithBrowseItem put it.
  transport_->exchanges().at(0)->respond(404, "text/plain", "gone");
  settle();

  EXPECT_FALSE(spinning(0));
  EXPECT_EQ(picture(0)->image(), nullptr);
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{137.5, 293.5, 100, 80}));
}

TEST_F(QLImageBrowserViewControllerTest, ASingleTapZoomsThePictureBackIntoItsThumbnailAndCloses) {
  browserCache(kBig, 750, 500);
  int exits = 0;
  open({browserItem(kBig)});
  browser_->setDidExitBrowserModeBlock([&] { ++exits; });
  // Lets the opening zoom finish before the tap.
  clock_.advance(fnd::Seconds(0.5));

  tapPicture();
  // Right after the tap the model frame is already the thumbnail's rect and the browser is still
  // presented; dismissal waits for the flight to complete.
  EXPECT_TRUE(thumbnail_->isHidden());
  EXPECT_TRUE(browser_->saveButton()->isHidden());
  EXPECT_FALSE(browser_->collectionView()->isUserInteractionEnabled());
  EXPECT_EQ(browser_->view()->backgroundColor(), gfx::Color::clear());
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{20, 100, 100, 80}));
  EXPECT_EQ(opener_->presentedViewController(), browser_);

  clock_.advance(fnd::Seconds(0.5));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(opener_->presentedViewController(), nullptr);
  EXPECT_FALSE(thumbnail_->isHidden());
  // Once, from the dismissal's completion.
  EXPECT_EQ(exits, 1);
}

TEST_F(QLImageBrowserViewControllerTest, ASingleTapDuringADownloadClosesAndTheLateDownloadMovesNothing) {
  open({browserItem(kBig)});
  ASSERT_TRUE(requestsStarted(1));
  tapPicture();
  // The tap disables interaction before the answer arrives, so the completion returns before
  // refitting and the picture stays at the thumbnail's rect.
  answerPicture(0, 750, 500);

  // The tap itself hid the overlays of every visible page.
  EXPECT_FALSE(spinning(0));
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{20, 100, 100, 80}));
  clock_.advance(fnd::Seconds(0.5));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(opener_->presentedViewController(), nullptr);
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{20, 100, 100, 80}));
}

TEST_F(QLImageBrowserViewControllerTest, WithTheThumbnailGoneThePictureFadesWhereItIs) {
  browserCache(kBig, 750, 500);
  open({browserItem(kBig)});
  clock_.advance(fnd::Seconds(0.5));
  // Out of the window, the thumbnail sends the tap down the fade path: frame unchanged, alpha 0 at
  // once, and the thumbnail never hidden.
  thumbnail_->removeFromSuperview();

  tapPicture();
  EXPECT_EQ(picture(0)->frame(), (gfx::Rect{0, 208.5, 375, 250}));
  EXPECT_EQ(picture(0)->alpha(), 0);
  clock_.advance(fnd::Seconds(0.5));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(opener_->presentedViewController(), nullptr);
  EXPECT_FALSE(thumbnail_->isHidden());
  EXPECT_EQ(thumbnail_->superview(), nullptr);
}

TEST_F(QLImageBrowserViewControllerTest, ADoubleTapZoomsToThreeTimesAroundThePointAndASecondBack) {
  browserCache(kBig, 750, 500);
  open({browserItem(kBig)});
  clock_.advance(fnd::Seconds(0.5));
  auto zoom = page(0)->imageView();

  // The picture's centre: (187.5, 125) in its own points, the middle of a 125 × 222.33 rect.
  ui::TouchDriver::doubleTapAt({187.5, 333.5});
  clock_.advance(fnd::Seconds(0.5));
  fnd::RunLoop::main().runUntilIdle();
  // Three times 375 × 250 is 1125 × 750, and the offset centres the tapped point: x = 187.5 × 3 −
  // 375 / 2 = 375, y = 125 × 3 − 667 / 2 = 41.5.
  EXPECT_EQ(zoom->zoomScale(), 3);
  expectBrowserRect(picture(0)->frame(), {0, 0, 1125, 750});
  EXPECT_EQ(zoom->contentSize(), (gfx::Size{1125, 750}));
  EXPECT_NEAR(zoom->contentOffset().x, 375, 1e-6);
  EXPECT_NEAR(zoom->contentOffset().y, 41.5, 1e-6);
  EXPECT_EQ(opener_->presentedViewController(), browser_);  // a double tap never leaves

  ui::TouchDriver::doubleTapAt({100, 300});
  clock_.advance(fnd::Seconds(0.5));
  fnd::RunLoop::main().runUntilIdle();
  // Back at scale 1 the picture is recentred: y = (667 − 250) / 2 = 208.5, dropped to 208.
  EXPECT_EQ(zoom->zoomScale(), 1);
  // Lower than the page, so centred on whole points.
  expectBrowserRect(picture(0)->frame(), {0, 208, 375, 250});
  EXPECT_EQ(opener_->presentedViewController(), browser_);
}

TEST_F(QLImageBrowserViewControllerTest, SavingWritesAJpegAndSaysSo) {
  browserCache(kBig, 750, 500);
  open({browserItem(kBig)});
  // Discards the events of opening so only the save's are compared.
  newEvents();

  ui::TouchDriver::tap(*browser_->saveButton());
  // The album write and its answer arrive later, so both the file and the tip are awaited; the
  // file keeps the cached picture's 750 × 500 pixels.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return !ui::ImagePickerController::photoFiles().empty(); },
                                            fnd::Seconds(30)));
  fnd::RunLoop::main().runUntil([&] { return !tips().empty(); }, fnd::Seconds(30));

  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_pic_save"}));
  EXPECT_EQ(tips(), (std::vector<std::string>{"保存成功!"}));
  const auto files = ui::ImagePickerController::photoFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "IMG_0001.JPG");
  const auto saved = gfx::Image::decodeFile(files[0].string(), 1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixelWidth(), 750);
  EXPECT_EQ(saved->pixelHeight(), 500);
}

TEST_F(QLImageBrowserViewControllerTest, AnAlbumThatCannotBeWrittenSendsTheParentToThePermission) {
  browserCache(kBig, 750, 500);
  // A plain file where the photo folder should be makes the album write fail, which takes the
  // alert path instead of the tip.
  std::filesystem::create_directories(ui::ImagePickerController::photoFolder().parent_path());
  std::ofstream(ui::ImagePickerController::photoFolder()) << "not a folder";
  open({browserItem(kBig)});

  ui::TouchDriver::tap(*browser_->saveButton());
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }, fnd::Seconds(30)));

  EXPECT_EQ(ui::AlertView::visibleAlerts().front()->message(),
            "保存失败，请去手机设置>>隐私>>相册>>Quillor,检查访问权限是否打开。");
  EXPECT_TRUE(tips().empty());
}

TEST_F(QLImageBrowserViewControllerTest, SavingBeforeThePictureIsThereWritesNothingAndSaysWhy) {
  open({browserItem(kBig)});
  newEvents();

  // Uncached and unanswered, the page has no picture, so the tap logs the event and shows the tip
  // without touching the album.
  ui::TouchDriver::tap(*browser_->saveButton());
  fnd::RunLoop::main().runUntilIdle();

  EXPECT_EQ(newEvents(), (std::vector<std::string>{"story_feed_pic_save"}));
  EXPECT_EQ(tips(), (std::vector<std::string>{"图片尚未加载完成"}));
  EXPECT_FALSE(std::filesystem::exists(ui::ImagePickerController::photoFolder()));
}

TEST_F(QLImageBrowserViewControllerTest, BeforeVersion8TheNavigationControllerPresentsOverASnapshot) {
  // 7.1 is below 8, so the navigation controller presents and a hidden snapshot of it sits in the
  // browser's view; leaving shows the snapshot and keeps the background black, since only the
  // other path clears it.
  ui::Screen::main().setSystemVersion("7.1");
  auto navigation = std::make_shared<ui::NavigationController>(opener_);
  window_->setRootViewController(navigation);
  browserCache(kBig, 750, 500);
  open({browserItem(kBig)});

  EXPECT_EQ(navigation->presentedViewController(), browser_);
  ASSERT_TRUE(browser_->snapshotView());
  EXPECT_EQ(browser_->snapshotView()->superview().get(), browser_->view().get());
  EXPECT_TRUE(browser_->snapshotView()->isHidden());
  clock_.advance(fnd::Seconds(0.5));

  tapPicture();
  EXPECT_FALSE(browser_->snapshotView()->isHidden());
  EXPECT_EQ(browser_->view()->backgroundColor(), gfx::Color::black());
}

}  // namespace
