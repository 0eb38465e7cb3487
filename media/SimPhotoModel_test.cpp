/*
 * Exercises SimPhotoModel from the outside, through the three notifications it posts. A
 * PhotoModelHistory listens to one model and turns each notification into a text line, and each
 * test compares those lines with the sequence it expects. SetUp installs a fake transport on the
 * shared image downloader, so a test drives each web download by hand: it announces progress,
 * responds, or waits for a cancellation. File and photo-library pictures are written under a
 * temporary home first. Because finishes from background decoding arrive on the main queue, tests
 * pump the main run loop until the condition they need holds.
 */
#include "media/SimPhotoModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/MainThread.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "net-testing/FakeTransport.h"
#include "photolibrary/PhotoLibraryScan.h"
#include "ui/ImagePickerController.h"
#include "ui/Screen.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"

namespace {

using namespace std::chrono_literals;

// What the three notifications told about one model, in order: "begin", "progress 0.25",
// "finish image 20x10" or "finish none"; "(off main)" marks one posted off the main thread.
class PhotoModelHistory {
 public:
  // Each observer is tied to this model's address, so a history hears only its own model. The
  // finish observer reads loadedImage while the notification is being posted, so it only sees a
  // picture if the model stored it before posting.
  explicit PhotoModelHistory(const SimPhotoModel& model) {
    auto& center = fnd::NotificationCenter::defaultCenter();
    tokens_.push_back(center.addObserver(SimPhotoModel::kBeginNotification, &model,
                                         [this](const fnd::Notification&) { add("begin"); }));
    tokens_.push_back(center.addObserver(SimPhotoModel::kProgressNotification, &model, [this](const fnd::Notification& n) {
      // Keeps the first four characters of the share: to_string(0.25) gives "0.250000", recorded
      // as "progress 0.25", and 1.0 gives "progress 1.00".
      add("progress " + std::to_string(n.userInfo.at(SimPhotoModel::kProgressKey).get<double>()).substr(0, 4));
    }));
    tokens_.push_back(center.addObserver(SimPhotoModel::kFinishNotification, &model, [this, &model](const fnd::Notification&) {
      const auto& image = model.loadedImage();
      add(image ? "finish image " + std::to_string(image->pixelWidth()) + "x" + std::to_string(image->pixelHeight())
                : "finish none");
    }));
  }
  // Returns a copy taken under the lock, so a test can read the lines while an observer on another
  // thread adds to them.
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Pumps the main run loop until any finish line is recorded, for up to 30 seconds, and returns
  // false on timeout so callers can assert on it.
  bool waitForFinish() {
    return fnd::RunLoop::main().runUntil(
        [&] {
          for (const auto& line : lines()) {
            if (line.starts_with("finish")) return true;
          }
          return false;
        },
        30s);
  }

 private:
  // Marking lines posted off the main thread makes every expected sequence fail if a notification
  // arrives from a background queue.
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(fnd::isMainThread() ? line : line + " (off main)");
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<fnd::ObserverToken> tokens_;
};

// Encoded PNG bytes of a solid green picture of the given pixel size, for a fake server to send or
// a file to hold.
std::string photoModelPNG(int width, int height) {
  return gfx::Image::filled(width, height, 1, gfx::Color::green())->encodePNG();
}

// Creates the parent folders first, so writes into a fresh temporary home or the photo folder
// succeed.
void writePhotoModelFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class SimPhotoModelTest : public ::testing::Test {
 protected:
  // A fixed screen class keeps the fitting of library pictures predictable; the 750x150 case below
  // depends on it.
  void SetUp() override {
    ui::Screen::setMain(ui::ScreenClass::iPhone6);
    webimage::ImageDownloader::shared().setTransport(transport_);
  }
  // Ends any exchange still open before the transport is detached, so no download from one test
  // runs on into the next.
  void TearDown() override {
    transport_->failPending();
    webimage::ImageDownloader::shared().setTransport(nullptr);
  }

  static fnd::Url url(const std::string& text) { return *fnd::Url::parse(text); }

  qltest::TemporaryHome home_;
  std::shared_ptr<net::FakeTransport> transport_ = std::make_shared<net::FakeTransport>();
};

// A model built from an image posts its finish synchronously inside tryLoadImage. A model with
// neither image nor address posts nothing and opens no exchange, even after the loop runs idle.
TEST_F(SimPhotoModelTest, AnImageFinishesAtOnceAndNothingNeverReports) {
  auto model = SimPhotoModel::photoWithImage(gfx::Image::filled(20, 10, 1, gfx::Color::red()));
  PhotoModelHistory history(*model);
  model->tryLoadImage();
  EXPECT_EQ(history.lines(), std::vector<std::string>{"finish image 20x10"}) << "before the call returns";
  EXPECT_FALSE(model->photoURL());

  auto empty = SimPhotoModel::photoWithImage(nullptr);
  PhotoModelHistory silence(*empty);
  empty->tryLoadImage();
  empty->loadImage();
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(silence.lines().empty());
  EXPECT_TRUE(transport_->exchanges().empty());
}

// With an announced length of 200, progress(50) gives 0.25 and progress(200) gives 1.00. With no
// length (-1) no progress line appears. A 404 still posts a finish, with no picture.
TEST_F(SimPhotoModelTest, AWebPictureBeginsReportsProgressAndFinishes) {
  struct Case {
    std::string name;
    std::int64_t expected;  // the length the server announces, -1 for none
    bool fails;
    std::vector<std::string> history;
  };
  const Case cases[] = {
      {"with a length", 200, false, {"begin", "progress 0.25", "progress 1.00", "finish image 8x4"}},
      {"without a length", -1, false, {"begin", "finish image 8x4"}},
      {"failing", 200, true, {"begin", "progress 0.25", "finish none"}},
  };
  for (const Case& c : cases) {
    // The address differs for each case ("200.png", "-1.png", "200f.png"), so a picture cached by
    // one case cannot answer the next.
    const std::string address = "http://pictures.test/" + std::to_string(c.expected) + (c.fails ? "f" : "") + ".png";
    auto model = SimPhotoModel::photoWithURL(url(address));
    PhotoModelHistory history(*model);
    model->tryLoadImage();
    // The exchange is only looked for after the main loop has been pumped, so the test waits until
    // one is pending.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !transport_->pending().empty(); }, 30s)) << c.name;
    auto exchange = transport_->pending().back();
    EXPECT_EQ(exchange->url(), address);
    exchange->progress(50, c.expected);
    if (c.fails) {
      exchange->respond(404, "text/plain", "gone");
    } else {
      exchange->progress(200, c.expected);
      exchange->respond(200, "image/png", photoModelPNG(8, 4));
    }
    ASSERT_TRUE(history.waitForFinish()) << c.name;
    EXPECT_EQ(history.lines(), c.history) << c.name;
    EXPECT_EQ(static_cast<bool>(model->loadedImage()), !c.fails) << c.name;
  }
}

// When the image cache already holds the address, the finish comes without a begin and no exchange
// reaches the transport.
TEST_F(SimPhotoModelTest, ACachedWebPictureFinishesWithoutBeginning) {
  const std::string address = "http://pictures.test/cached.png";
  webimage::ImageDownloader::shared().saveImageToCache(gfx::Image::filled(6, 3, 1, gfx::Color::blue()), address);
  auto model = SimPhotoModel::photoWithURL(url(address));
  PhotoModelHistory history(*model);
  model->tryLoadImage();
  ASSERT_TRUE(history.waitForFinish());
  EXPECT_EQ(history.lines(), std::vector<std::string>{"finish image 6x3"});
  EXPECT_TRUE(transport_->exchanges().empty());
}

// Unloading during a download cancels the exchange, clears loading, and suppresses the finish. A
// later load starts a new download with its own begin.
TEST_F(SimPhotoModelTest, UnloadingDuringADownloadCancelsItAndEmptiesTheModel) {
  auto model = SimPhotoModel::photoWithURL(url("http://pictures.test/slow.png"));
  PhotoModelHistory history(*model);
  model->loadImage();
  EXPECT_TRUE(model->isLoading());
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !transport_->pending().empty(); }, 30s));
  auto exchange = transport_->pending().back();
  model->unloadImage();
  EXPECT_FALSE(model->isLoading());
  fnd::RunLoop::main().runUntil([&] { return exchange->isCancelled(); }, 30s);
  EXPECT_TRUE(exchange->isCancelled());
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(history.lines(), std::vector<std::string>{"begin"}) << "no finish for a cancelled download";
  EXPECT_FALSE(model->loadedImage());

  // Loaded again later, it starts afresh.
  model->loadImage();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return transport_->pending().size() == 1; }, 30s));
  transport_->pending().back()->respond(200, "image/png", photoModelPNG(2, 2));
  ASSERT_TRUE(history.waitForFinish());
  // The model already holds its picture, so this call posts the fourth line immediately, without
  // pumping the loop.
  model->loadImage();
  EXPECT_EQ(history.lines(), (std::vector<std::string>{"begin", "begin", "finish image 2x2", "finish image 2x2"}))
      << "a loaded model reports at once";
}

// Dropping the last reference cancels the exchange inside the destructor: the check right after
// reset runs without pumping, and the downloader then counts no running downloads.
TEST_F(SimPhotoModelTest, AModelLetGoDuringADownloadStopsIt) {
  auto model = SimPhotoModel::photoWithURL(url("http://pictures.test/abandoned.png"));
  model->tryLoadImage();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !transport_->pending().empty(); }, 30s));
  auto exchange = transport_->pending().back();

  model.reset();
  EXPECT_TRUE(exchange->isCancelled());
  EXPECT_EQ(webimage::ImageDownloader::shared().runningDownloads(), 0u);
}

// Files and library assets decode away from the caller and finish on the main thread, since no
// line carries the off-main mark. A broken file, a missing file and a missing asset all end in
// "finish none". The 1500x300 asset arrives as 750x150 on the screen set in SetUp.
TEST_F(SimPhotoModelTest, FilesAndLibraryAssetsLoadInTheBackgroundAndFinishOnTheMainQueue) {
  const auto photos = ui::ImagePickerController::photoFolder();
  writePhotoModelFile(photos / "IMG_0007.PNG", photoModelPNG(1500, 300));
  writePhotoModelFile(home_ / "picture.png", photoModelPNG(30, 20));
  writePhotoModelFile(home_ / "broken.png", "not a picture");
  struct Case {
    std::string address;
    std::string finish;
  };
  const Case cases[] = {
      {"file://" + (home_ / "picture.png").string(), "finish image 30x20"},
      {"file://" + (home_ / "broken.png").string(), "finish none"},
      {"file://" + (home_ / "missing.png").string(), "finish none"},
      {photolibrary::assetURL("IMG_0007.PNG"), "finish image 750x150"},  // fitted to the screen's pixels
      {photolibrary::assetURL("IMG_0008.PNG"), "finish none"},
  };
  for (const Case& c : cases) {
    auto model = SimPhotoModel::photoWithURL(url(c.address));
    PhotoModelHistory history(*model);
    model->loadImage();
    // An empty history right after loadImage shows that the decoding has not happened
    // synchronously inside the call.
    EXPECT_TRUE(history.lines().empty()) << c.address << ": nothing before the decoder is done";
    ASSERT_TRUE(history.waitForFinish()) << c.address;
    EXPECT_EQ(history.lines(), std::vector<std::string>{c.finish}) << c.address;
    EXPECT_FALSE(model->isLoading()) << c.address;
  }
}

}  // namespace
