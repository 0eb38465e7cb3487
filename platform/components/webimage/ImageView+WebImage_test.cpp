/*
 * Tests setImageWithURL, cancelCurrentImageLoad and imageURL against a local HTTP server. Each
 * test starts a load on a view, runs the main run loop until a completion arrives or the shared
 * downloader goes idle, and then checks what the view shows, which completions ran and how many
 * requests reached the server. SetUp registers the paths, one of which holds its answer until
 * released. TearDown releases that answer and drains the running downloads before it stops the
 * server.
 */
#include "webimage/ImageView+WebImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "net/LocalTestServer.h"
#include "ui/ImageView.h"
#include "webimage/ImageDownloader.h"

namespace webimage {
namespace {

using namespace std::chrono_literals;

class ImageViewWebImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Encoded once, so every /a.png answer carries the same 6×4 picture, the size the tests look
    // for after a network or disk load.
    png_ = gfx::Image::filled(6, 4, 1, gfx::Color{0, 0, 1, 1})->encodePNG();
    auto& s = server_.server();
    s.Get("/a.png", [this](const httplib::Request&, httplib::Response& res) {
      // Counts /a.png requests, so the eviction test can tell a disk reload from a second network
      // fetch.
      ++aRequests_;
      res.set_content(png_, "image/png");
    });
    // A 5×4 picture of another colour, used to push /a.png out of the memory cache.
    s.Get("/b.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(gfx::Image::filled(5, 4, 1, gfx::Color{1, 0, 0, 1})->encodePNG(), "image/png");
    });
    // Answers once the test lets it, so the test can act while the load runs.
    s.Get("/held.png", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      // Waits at most 10 s for released_, so a test that never releases cannot hold the server
      // thread for ever.
      release_.wait_for(lock, 10s, [this] { return released_; });
      res.set_content(png_, "image/png");
    });
    // A 404, so the downloader reports a failure with no image.
    s.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Each connection serves one request, so each load opens its own connection.
    s.set_keep_alive_max_count(1);
    server_.start();
  }
  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the lock the handler waits on, so it sees the flag. ReuseCancelsTheEarlierLoad
      // calls TearDown itself, and the second run then finds it already true.
      released_ = true;
    }
    release_.notify_all();
    // Lets cancelled or held downloads finish before the server stops; the result of the wait is
    // not checked.
    fnd::RunLoop::main().runUntil([] { return ImageDownloader::shared().runningDownloads() == 0; }, 10s);
    server_.stop();
  }

  // A home of this process's own: the same test may run beside itself.
  qltest::TemporaryHome home_;
  net::LocalTestServer server_;
  std::string png_;
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::atomic<int> aRequests_{0};
  // A 1×1 grey picture, unlike both served ones, so tests can compare the view's image with it by
  // pointer.
  std::shared_ptr<const gfx::Image> placeholder_ = gfx::Image::filled(1, 1, 1, gfx::Color{0.9, 0.9, 0.9, 1});
  // Held by shared_ptr so AViewGoneBeforeTheAnswerIsLeftAlone can destroy the view while its load
  // runs.
  std::shared_ptr<ui::ImageView> view_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 36, 36});
};

TEST_F(ImageViewWebImageTest, PlaceholderThenTheImage) {
  std::vector<std::string> history;
  setImageWithURL(*view_, server_.url("/a.png"), placeholder_,
                  [&](std::shared_ptr<gfx::Image> image, const fnd::OptionalError& error, CacheType type,
                      const std::string&) {
                    history.push_back(std::string(image ? "image" : "none") + (error ? " error" : "") +
                                      (type == CacheType::kNone ? " network" : " cache"));
                  });
  // The placeholder is set before setImageWithURL returns, before any answer can arrive.
  EXPECT_EQ(view_->image(), placeholder_);
  EXPECT_EQ(imageURL(*view_), server_.url("/a.png"));
  // runUntil returns false on the time-out, and the assert then stops the test rather than reading
  // an empty history.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !history.empty(); }, 20s));
  // Exactly one completion, with an image, no error and cache type kNone, which marks a network
  // load.
  EXPECT_EQ(history, (std::vector<std::string>{"image network"}));
  ASSERT_TRUE(view_->image());
  EXPECT_EQ(view_->image()->size(), (gfx::Size{6, 4}));

  // Another view of the same URL shows it at once, from memory.
  auto other = std::make_shared<ui::ImageView>();
  // No run loop turn happens before the check, so the image must come from the memory cache during
  // this call.
  setImageWithURL(*other, server_.url("/a.png"), placeholder_);
  ASSERT_TRUE(other->image());
  EXPECT_NE(other->image(), placeholder_);
}

// A cell scrolled away and back: its picture was let go from memory meanwhile, and comes
// back from the disk copy, not the network.
TEST_F(ImageViewWebImageTest, APictureEvictedWhileOnScreenIsShownAgainAfterItsReload) {
  auto& cache = ImageDownloader::shared().imageCache();
  // The limit leaves room for one of the two pictures, so showing /b.png evicts /a.png.
  cache.setTotalCostLimit(96);  // the 6×4 picture, or the 5×4 one, not both
  // Starts a load and runs the loop until its completion, returning whether it came within 20 s.
  auto show = [&](ui::ImageView& view, const std::string& path) {
    bool done = false;
    setImageWithURL(view, server_.url(path), placeholder_, [&](auto...) { done = true; });
    return fnd::RunLoop::main().runUntil([&] { return done; }, 20s);
  };
  ASSERT_TRUE(show(*view_, "/a.png"));
  auto other = std::make_shared<ui::ImageView>(gfx::Rect{0, 40, 36, 36});
  ASSERT_TRUE(show(*other, "/b.png"));
  EXPECT_FALSE(cache.imageFromMemoryCache(server_.url("/a.png")));
  // What the view shows is its own: eviction leaves it on screen.
  ASSERT_TRUE(view_->image());
  EXPECT_EQ(view_->image()->size(), (gfx::Size{6, 4}));

  // Without this, /a.png could be missing from disk when it is asked for again, and the reload
  // would go to the network, making aRequests_ 2.
  cache.waitForDiskWrites();
  std::vector<std::shared_ptr<const gfx::Image>> shown;
  bool done = false;
  setImageWithURL(*view_, server_.url("/a.png"), placeholder_, [&](auto...) { done = true; });
  // Read at once after the call: the evicted picture is not in memory, so the placeholder shows.
  shown.push_back(view_->image());
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20s));
  shown.push_back(view_->image());
  EXPECT_EQ(shown[0], placeholder_);
  ASSERT_TRUE(shown[1]);
  EXPECT_EQ(shown[1]->size(), (gfx::Size{6, 4}));
  EXPECT_EQ(shown[1]->pixelColor(0, 0), (gfx::Color{0, 0, 1, 1}));
  // Only the first load reached the server, so the second view of /a.png came from the disk copy.
  EXPECT_EQ(aRequests_.load(), 1);
}

TEST_F(ImageViewWebImageTest, FailureKeepsThePlaceholder) {
  fnd::OptionalError error;
  bool done = false;
  setImageWithURL(*view_, server_.url("/missing.png"), placeholder_,
                  [&](std::shared_ptr<gfx::Image>, const fnd::OptionalError& e, CacheType, const std::string&) {
                    error = e;
                    done = true;
                  });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20s));
  EXPECT_TRUE(error);
  // The failed load leaves the placeholder in place.
  EXPECT_EQ(view_->image(), placeholder_);
}

// A reused cell: the second URL wins, the first load's answer never lands.
TEST_F(ImageViewWebImageTest, ReuseCancelsTheEarlierLoad) {
  std::vector<std::string> completed;
  // Builds a completion that appends `name`, so the order of the completions that ran can be
  // checked.
  auto record = [&](const std::string& name) {
    return [&completed, name](std::shared_ptr<gfx::Image>, const fnd::OptionalError&, CacheType,
                              const std::string&) { completed.push_back(name); };
  };
  setImageWithURL(*view_, server_.url("/held.png"), placeholder_, record("held"));
  // The same view is given another URL while /held.png is still held, which cancels that load.
  setImageWithURL(*view_, server_.url("/a.png"), placeholder_, record("a"));
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !completed.empty(); }, 20s));
  // Releases the held answer and drains the downloads; runUntilIdle then runs anything posted, so
  // a stray "held" completion would show up.
  TearDown();  // the held answer arrives now, and must change nothing
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_EQ(completed, (std::vector<std::string>{"a"}));
  EXPECT_EQ(imageURL(*view_), server_.url("/a.png"));
}

TEST_F(ImageViewWebImageTest, ExplicitCancelAndEmptyUrl) {
  bool called = false;
  setImageWithURL(*view_, server_.url("/held.png"), placeholder_, [&](auto...) { called = true; });
  // Cancels while the server still holds the answer.
  cancelCurrentImageLoad(*view_);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return ImageDownloader::shared().runningDownloads() == 0; }, 10s));
  fnd::RunLoop::main().runUntilIdle();
  // A cancelled load never calls its completion, and the placeholder stays.
  EXPECT_FALSE(called);
  EXPECT_EQ(view_->image(), placeholder_);

  fnd::OptionalError error;
  // An empty URL with no placeholder leaves the view empty; the completion is expected to bring an
  // error, possibly on a later loop turn.
  setImageWithURL(*view_, "", nullptr,
                  [&](std::shared_ptr<gfx::Image>, const fnd::OptionalError& e, CacheType, const std::string&) {
                    error = e;
                  });
  EXPECT_FALSE(view_->image());
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return error.has_value(); }, 10s));
}

TEST_F(ImageViewWebImageTest, AViewGoneBeforeTheAnswerIsLeftAlone) {
  bool called = false;
  setImageWithURL(*view_, server_.url("/a.png"), placeholder_, [&](auto...) { called = true; });
  // The view is destroyed while its download runs; its completion must never run.
  view_.reset();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([] { return ImageDownloader::shared().runningDownloads() == 0; }, 20s));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace webimage
