/*
 * Drives a SimZoomImagelView inside a key window through its public calls and simulated touches,
 * and checks zoom scales, frames and callbacks against worked numbers. The fixture points the
 * shared image downloader at a fake transport, so a web picture's request can be awaited and
 * answered with an image or an error. It also installs a manual clock, so animations and gesture
 * waits move forward when a test advances it. Each test builds its page from a model that either
 * holds a picture in memory or names a URL on the fake host.
 */
#include "media/SimZoomImagelView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Clock.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "media/CircularProgressView.h"
#include "media/SimPhotoModel.h"
#include "net-testing/FakeTransport.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"
#include "webimage/ImageDownloader.h"

namespace {

using namespace std::chrono_literals;

// A solid red test picture of the given width and height, so the zoom arithmetic has exact sizes
// to work from.
std::shared_ptr<gfx::Image> zoomPagePicture(int width, int height) {
  return gfx::Image::filled(width, height, 1, gfx::Color::red());
}

// A 300 × 400 page at the window's top-left, web pictures answered by a fake transport.
class SimZoomImagelViewTest : public ::testing::Test {
 protected:
  // The page has to be on screen in a visible window before touch-driver taps can reach its
  // gesture recognizers.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    webimage::ImageDownloader::shared().setTransport(transport_);
    window_->makeKeyAndVisible();
    window_->addSubview(page_);
  }
  // Fails any request still open so no download outlives the test, then detaches the fake from the
  // process-wide downloader.
  void TearDown() override {
    transport_->failPending();
    webimage::ImageDownloader::shared().setTransport(nullptr);
  }

  // Each name gives its own URL, so the transport sees one exchange per model.
  std::shared_ptr<SimPhotoModel> webModel(const std::string& name) {
    return SimPhotoModel::photoWithURL(*fnd::Url::parse("http://pictures.test/" + name));
  }
  // Exchanges accumulate over a test, so the count-th request is at index count - 1; at() throws
  // if it never arrived within the 30 s run.
  net::FakeTransport::Exchange& waitForRequest(std::size_t count) {
    fnd::RunLoop::main().runUntil([&] { return transport_->exchanges().size() >= count; }, 30s);
    return *transport_->exchanges().at(count - 1);
  }

  // Declared first so the manual clock is already in place when the members after it, and the
  // page, are built.
  fnd::ManualClock& clock_ = fnd::useManualClock();
  qltest::TemporaryHome home_;
  std::shared_ptr<net::FakeTransport> transport_ = std::make_shared<net::FakeTransport>();
  std::shared_ptr<ui::Window> window_ = std::make_shared<ui::Window>();
  std::shared_ptr<SimZoomImagelView> page_ = SimZoomImagelView::make({0, 0, 300, 400});
};

// A fresh page reports kNoIndex until something assigns it one.
TEST_F(SimZoomImagelViewTest, APictureFitsThePageAndDoubleTapsZoomInAndBack) {
  EXPECT_EQ(page_->index(), SimZoomImagelView::kNoIndex);
  page_->setPhoto(SimPhotoModel::photoWithImage(zoomPagePicture(1000, 500)));
  page_->layoutIfNeeded();
  auto scroll = page_->zoomScrollView();
  // The minimum fits the whole picture: min(300 / 1000, 400 / 500) = 0.3.
  EXPECT_DOUBLE_EQ(scroll->minimumZoomScale(), 0.3);
  EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), 3);
  // At 0.3 the picture is 300 × 150, centred vertically in the 400-high page: (400 - 150) / 2 =
  // 125.
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.3);
  EXPECT_EQ(page_->imageView()->frame(), (gfx::Rect{0, 125, 300, 150}));
  EXPECT_FALSE(page_->progressView()) << "a loaded picture shows at once, without the circle";

  std::vector<double> doubleTapScales;
  page_->setDoubleTap([&](SimZoomImagelView& page, ui::GestureRecognizer&) {
    doubleTapScales.push_back(page.zoomScrollView()->zoomScale());
  });
  // The tap lands in the middle of the page, which at 0.3 is the middle of the picture.
  ui::TouchDriver::doubleTapAt({150, 200});
  clock_.advance(1s);
  // Halfway between the minimum and the maximum: (0.3 + 3) / 2 = 1.65.
  EXPECT_NEAR(scroll->zoomScale(), 1.65, 1e-9);
  // 1000 × 500 at 1.65, the tapped middle of the picture kept in the middle of the page.
  EXPECT_NEAR(page_->imageView()->frame().size.width, 1650, 1e-6);
  EXPECT_NEAR(page_->imageView()->frame().size.height, 825, 1e-6);
  // The picture's middle, at (825, 412.5) in content, minus the page's middle (150, 200) gives the
  // offset.
  EXPECT_NEAR(scroll->contentOffset().x, 675, 1e-6);
  EXPECT_NEAR(scroll->contentOffset().y, 212.5, 1e-6);

  ui::TouchDriver::doubleTapAt({150, 200});
  clock_.advance(1s);
  // A second double tap at the zoomed scale returns to the fitting minimum and the centred frame.
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.3);
  EXPECT_EQ(page_->imageView()->frame(), (gfx::Rect{0, 125, 300, 150}));
  ASSERT_EQ(doubleTapScales.size(), 2u) << "the block runs after the page zoomed";

  // A new size fits the picture again.
  page_->setFrame({0, 0, 200, 400});
  // Changing the frame does not refit by itself; the scales are recomputed only on this call.
  page_->setMaxMinZoomScalesForCurrentBounds();
  page_->layoutIfNeeded();
  // With a 200-wide page: 200 / 1000 = 0.2, which gives a 200 × 100 picture at y = (400 - 100) / 2
  // = 150.
  EXPECT_DOUBLE_EQ(scroll->minimumZoomScale(), 0.2);
  EXPECT_EQ(page_->imageView()->frame(), (gfx::Rect{0, 150, 200, 100}));
}

// Three URL pages, each answered once: success shows the downloaded 40 × 20 picture, a failure
// with no thumbnail shows the error picture, and a failure with a thumbnail keeps the 10 × 10
// thumbnail and no error picture.
TEST_F(SimZoomImagelViewTest, ADownloadSpinsThenShowsThePictureOrTheErrorPicture) {
  struct Case {
    std::string name;
    bool thumbnail;
    bool fails;
    bool errorShown;
    gfx::Size shownSize;  // the image view's picture at the end
  };
  const Case cases[] = {
      {"loaded", false, false, false, {40, 20}},
      {"failed without a thumbnail", false, true, true, {0, 0}},
      {"failed with a thumbnail", true, true, false, {10, 10}},
  };
  // Counts the requests made so far, so each case names a fresh URL and waits for its own
  // exchange.
  std::size_t requests = 0;
  for (const Case& c : cases) {
    auto page = SimZoomImagelView::make({0, 0, 300, 400});
    window_->addSubview(page);
    auto model = webModel("page" + std::to_string(requests) + ".png");
    int finished = 0;
    // The observer counts the model's finish notification, the signal that the download has ended
    // either way.
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        SimPhotoModel::kFinishNotification, model.get(), [&](const fnd::Notification&) { ++finished; });
    if (c.thumbnail) model->setThumbImage(zoomPagePicture(10, 10));
    page->setPhoto(model);
    // The 40 × 40 progress circle is centred in the 300 × 400 page: (300 - 40) / 2 = 130 and (400
    // - 40) / 2 = 180.
    ASSERT_TRUE(page->progressView()) << c.name;
    EXPECT_FALSE(page->progressView()->isHidden()) << c.name;
    EXPECT_EQ(page->progressView()->frame(), (gfx::Rect{130, 180, 40, 40})) << c.name;
    EXPECT_FALSE(page->progressView()->isUserInteractionEnabled()) << c.name;
    auto& exchange = waitForRequest(++requests);
    if (c.fails) {
      exchange.respond(404, "text/plain", "gone");
    } else {
      exchange.respond(200, "image/png", zoomPagePicture(40, 20)->encodePNG());
    }
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return finished == 1; }, 30s)) << c.name;
    // Lets work queued after the notification run before the views are checked.
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(page->progressView()->isHidden()) << c.name;
    auto shown = page->imageView()->image();
    EXPECT_EQ(shown ? shown->size() : gfx::Size{}, c.shownSize) << c.name;
    EXPECT_EQ(page->errorImageView() && !page->errorImageView()->isHidden(), c.errorShown) << c.name;
    if (c.errorShown) {
      // 80 × 70 centred in 300 × 400: (300 - 80) / 2 = 110 and (400 - 70) / 2 = 165.
      EXPECT_EQ(page->errorImageView()->frame(), (gfx::Rect{110, 165, 80, 70})) << c.name << ": centred";
      // With the error picture shown, the maximum zoom scale is 0.
      EXPECT_EQ(page->zoomScrollView()->maximumZoomScale(), 0) << c.name;
    }
    page->removeFromSuperview();
  }
}

TEST_F(SimZoomImagelViewTest, ANewModelCancelsTheDownloadOfTheOld) {
  auto first = webModel("first.png");
  page_->setPhoto(first);
  auto& firstRequest = waitForRequest(1);
  page_->setPhoto(webModel("second.png"));
  // Cancellation is asynchronous, so the main loop runs until the fake reports it.
  fnd::RunLoop::main().runUntil([&] { return firstRequest.isCancelled(); }, 30s);
  EXPECT_TRUE(firstRequest.isCancelled());
  EXPECT_EQ(waitForRequest(2).url(), "http://pictures.test/second.png");

  // A null model shows the error picture.
  page_->setPhoto(nullptr);
  ASSERT_TRUE(page_->errorImageView()) << "no model, the error picture";
  EXPECT_FALSE(page_->errorImageView()->isHidden());
}

TEST_F(SimZoomImagelViewTest, ALongPressFiresOnceAndASingleTapWaitsForTheDoubleTap) {
  page_->setPhoto(SimPhotoModel::photoWithImage(zoomPagePicture(1000, 500)));
  std::vector<std::string> gestures;
  page_->setLongPress([&](SimZoomImagelView&, ui::GestureRecognizer&) { gestures.push_back("long press"); });
  page_->setSinglTap([&](SimZoomImagelView&, ui::GestureRecognizer&) { gestures.push_back("single tap"); });
  // The press is held for 2 s, through both its start and its end.
  ui::TouchDriver::longPress({150, 200}, 2s);
  EXPECT_EQ(gestures, std::vector<std::string>{"long press"}) << "when it begins, not again as it ends";

  // A single tap is held back until the double-tap window has passed without a second tap.
  ui::TouchDriver::tapAt({150, 200});
  EXPECT_EQ(gestures.size(), 1u) << "a second tap may still come";
  // Advancing the manual clock lets that window expire, and only then does the single-tap block
  // run.
  clock_.advance(1s);
  EXPECT_EQ(gestures, (std::vector<std::string>{"long press", "single tap"}));
}

}  // namespace
