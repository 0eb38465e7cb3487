/*
 * Drives the downloader end to end, against a local HTTP server whose handlers count hits and
 * against a fake transport answered by hand. Each test loads through the fixture's helper, turns
 * the main run loop until the completion arrives, then checks the delivered image, where it came
 * from, and what the memory and disk caches kept. Tests that must stop a download at a chosen
 * point hold the global queue's decode jobs in a step executor and run them after cancelling.
 * Teardown waits for running downloads and disk writes before stopping the server, because the
 * handlers and the cache belong to the fixture.
 */
#include "webimage/ImageDownloader.h"

#include <gtest/gtest.h>
#include <webp/encode.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "components-testing/ImageDownloaderTestAccess.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/DispatchQueue.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/StorageEpoch.h"
#include "fnd/SystemNotifications.h"
#include "gfx/Image.h"
#include "net-testing/FakeTransport.h"
#include "net/LocalTestServer.h"
#include "net/NetError.h"
#include "webimage/ImageCache.h"
#include "webimage/ImagePrefetcher.h"

namespace webimage {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string webpBytes(int width, int height) {
  // Four bytes per pixel, all zero but red and alpha: a 5×7 picture gives 140 bytes.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 200;      // red
    rgba[i + 3] = 255;  // opaque
  }
  std::uint8_t* out = nullptr;
  // libwebp allocates the output, so it is copied into a string and then released with WebPFree.
  std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
  std::string bytes(reinterpret_cast<char*>(out), size);
  WebPFree(out);
  return bytes;
}

// What one load delivered.
struct Load {
  bool done = false;
  std::shared_ptr<gfx::Image> image;
  fnd::OptionalError error;
  CacheType cacheType = CacheType::kNone;
  int calls = 0;
  std::vector<std::int64_t> progress;
};

class ImageDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    png_ = gfx::Image::filled(4, 3, 1, gfx::Color{0, 0, 1, 1})->encodePNG();
    jpeg_ = gfx::Image::filled(8, 6, 1, gfx::Color{0, 1, 0, 1})->encodeJPEG(0.9);
    webp_ = webpBytes(5, 7);
    // 1600×1200, so that a JPEG can be decoded reduced by a quarter or a half in the size test.
    photo_ = gfx::Image::filled(1600, 1200, 1, gfx::Color{1, 0, 0, 1})->encodeJPEG(0.9);
    s.Get("/a.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(png_, "image/png");
    });
    s.Get("/b@2x.jpg", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(jpeg_, "image/jpeg");
    });
    s.Get("/photo.jpg", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(photo_, "image/jpeg");
    });
    s.Get("/c.webp", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content(webp_, "image/webp");
    });
    s.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no", "text/plain");
    });
    s.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not a picture", "image/png");
    });
    // Each connection serves a single request before the server closes it.
    s.set_keep_alive_max_count(1);
    server_.start();
  }

  void TearDown() override {
    // Nothing may still run against the fixture's cache.
    fnd::RunLoop::main().runUntil([&] { return downloader_.runningDownloads() == 0; }, 10s);
    cache_.waitForDiskWrites();
    // Stopped last, after the cache's writes are done.
    server_.stop();  // its handlers use the fixture
  }

  std::shared_ptr<ImageOperation> load(const std::string& url, Load& l, gfx::Size neededPixels = {}) {
    return load(downloader_, url, l, neededPixels);
  }
  static std::shared_ptr<ImageOperation> load(ImageDownloader& downloader, const std::string& url, Load& l,
                                              gfx::Size neededPixels = {}) {
    // Progress records only the received byte counts; the completion counts its calls, so a test
    // can see a second delivery, or none.
    return downloader.downloadImage(
        url, [&l](std::int64_t received, std::int64_t) { l.progress.push_back(received); },
        [&l](std::shared_ptr<gfx::Image> image, const fnd::OptionalError& error, CacheType type,
             const std::string&) {
          l.image = std::move(image);
          l.error = error;
          l.cacheType = type;
          l.done = true;
          ++l.calls;
        },
        neededPixels);
  }
  // Whether the load delivered in time; the caller asserts it, so that a test that waited in
  // vain ends there (its downloader then ends what still runs, delivering nothing).
  [[nodiscard]] static bool loaded(const Load& l) {
    // Turns the main run loop for up to 20 s, until the completion sets done.
    return fnd::RunLoop::main().runUntil([&] { return l.done; }, 20s);
  }

  net::LocalTestServer server_;
  std::string png_, jpeg_, webp_, photo_;
  std::atomic<int> hits_{0};
  // Before the cache, which goes first.
  qltest::TemporaryFolder folder_;
  ImageCache cache_{folder_.path()};
  // Declared after the cache it holds a reference to, so it is destroyed before that cache.
  ImageDownloader downloader_{cache_};
};

TEST_F(ImageDownloaderTest, DecodesEachFormatIntoMemoryAndDisk) {
  struct Case {
    const char* path;
    double width, height, scale;
  } cases[] = {{"/a.png", 4, 3, 1}, {"/b@2x.jpg", 4, 3, 2}, {"/c.webp", 5, 7, 1}};
  for (const auto& c : cases) {
    std::string url = server_.url(c.path);
    Load l;
    load(url, l);
    // Even a first load waits at least for the cache lookup, so done is still false when
    // downloadImage returns.
    EXPECT_FALSE(l.done) << "network loads never complete synchronously";
    ASSERT_TRUE(loaded(l));
    ASSERT_FALSE(l.error) << c.path << ": " << l.error->description;
    ASSERT_TRUE(l.image) << c.path;
    // kNone marks a picture that came over the network, not from either cache.
    EXPECT_EQ(l.cacheType, CacheType::kNone) << c.path;
    EXPECT_EQ(l.image->size(), (gfx::Size{c.width, c.height})) << c.path;
    EXPECT_EQ(l.image->scale(), c.scale) << c.path;
    ASSERT_FALSE(l.progress.empty()) << c.path;

    // Disk writes run asynchronously, so they are awaited before the disk is checked.
    cache_.waitForDiskWrites();
    EXPECT_TRUE(cache_.imageFromMemoryCache(url)) << c.path;
    EXPECT_TRUE(downloader_.diskImageExists(url)) << c.path;
    // The disk copy is the file as it came, named after the key with the URL's extension.
    fs::path file = cache_.defaultCachePathForKey(url);
    EXPECT_EQ(file.extension(), fs::path(c.path).extension()) << c.path;
    // The file's size must equal the bytes served for that path, showing it was stored as received
    // and not re-encoded.
    EXPECT_EQ(fs::file_size(file), std::string(c.path) == "/a.png"      ? png_.size()
                                   : std::string(c.path) == "/c.webp" ? webp_.size()
                                                                      : jpeg_.size());
  }
  // One hit per case: no format was fetched twice.
  EXPECT_EQ(hits_, 3);
}

TEST_F(ImageDownloaderTest, LaterLoadsComeFromMemoryThenDisk) {
  std::string url = server_.url("/a.png");
  Load first;
  load(url, first);
  ASSERT_TRUE(loaded(first));
  cache_.waitForDiskWrites();

  Load fromMemory;
  load(url, fromMemory);
  // A memory hit delivers before downloadImage returns, so no run-loop turn is needed here.
  EXPECT_TRUE(fromMemory.done);  // at once
  EXPECT_EQ(fromMemory.cacheType, CacheType::kMemory);

  // The memory warning empties the memory cache at once, leaving only the disk copy for the next
  // load.
  fnd::NotificationCenter::defaultCenter().post(fnd::kMemoryWarningNotification);
  EXPECT_EQ(cache_.memoryCount(), 0u);
  Load fromDisk;
  load(url, fromDisk);
  ASSERT_TRUE(loaded(fromDisk));
  EXPECT_EQ(fromDisk.cacheType, CacheType::kDisk);
  ASSERT_TRUE(fromDisk.image);
  EXPECT_EQ(fromDisk.image->size(), (gfx::Size{4, 3}));
  // Memory and disk answered the later loads; the server saw only the first.
  EXPECT_EQ(hits_, 1);
}

TEST_F(ImageDownloaderTest, FailuresReportAnErrorAndCacheNothing) {
  struct Case {
    const char* path;
    long code;
  } cases[] = {{"/missing.png", net::kErrorBadServerResponse},
               {"/garbage.png", net::kErrorCannotDecodeContentData}};
  for (const auto& c : cases) {
    Load l;
    load(server_.url(c.path), l);
    ASSERT_TRUE(loaded(l));
    EXPECT_FALSE(l.image) << c.path;
    ASSERT_TRUE(l.error) << c.path;
    EXPECT_EQ(l.error->code, c.code) << c.path;
    EXPECT_FALSE(downloader_.cachedImageExists(server_.url(c.path))) << c.path;
  }
  Load empty;
  // An empty URL fails too, but on a later main-queue turn, which is why loaded() is awaited.
  load("", empty);
  ASSERT_TRUE(loaded(empty));
  ASSERT_TRUE(empty.error);
  EXPECT_EQ(empty.error->code, net::kErrorBadURL);
}

TEST_F(ImageDownloaderTest, SharesOneDownloadAndCancelsOnlyItsCaller) {
  std::string url = server_.url("/c.webp");
  Load kept, cancelled;
  load(url, kept);
  // Same URL and size, so the second caller joins the first caller's fetch rather than starting
  // another.
  auto operation = load(url, cancelled);
  operation->cancel();
  ASSERT_TRUE(loaded(kept));
  // Drains queued callbacks so that a late delivery to the cancelled caller would show up.
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(kept.image);
  EXPECT_FALSE(cancelled.done);
  EXPECT_EQ(hits_, 1);
}

TEST_F(ImageDownloaderTest, CancellingTheLastCallerStopsTheDownload) {
  auto transport = std::make_shared<net::FakeTransport>();
  ImageDownloader downloader(cache_, transport);
  Load l;
  auto operation = downloader.downloadImage("http://h/x.png", nullptr, [&](auto...) { l.done = true; });
  // The exchange appears only after the asynchronous cache lookup, so the loop is turned until it
  // does.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !transport->exchanges().empty(); }, 10s));
  // The only waiter is gone: the transport task is cancelled and the fetch is removed before
  // cancel returns.
  operation->cancel();
  EXPECT_TRUE(transport->last().isCancelled());
  EXPECT_EQ(downloader.runningDownloads(), 0u);

  // A new caller of the same URL gets a new download, untouched by the old one's end.
  Load again;
  downloader.downloadImage("http://h/x.png", nullptr,
                           [&](std::shared_ptr<gfx::Image> image, const fnd::OptionalError&,
                               CacheType, const std::string&) {
                             again.image = image;
                             again.done = true;
                           });
  // The new caller makes a second exchange instead of reusing the cancelled one.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return transport->exchanges().size() == 2; }, 10s));
  fnd::RunLoop::main().runUntilIdle();
  // Still waiting: nothing from the first fetch was delivered to this caller.
  EXPECT_FALSE(again.done);
  transport->last().respond(200, "image/png", png_);
  ASSERT_TRUE(loaded(again));
  EXPECT_TRUE(again.image);
  // The cancelled caller's completion never ran.
  EXPECT_FALSE(l.done);
}

// Every download is ended at once: one waiting for its answer, one still looking on disk, and
// one whose answer is being decoded. None delivers; the one still looking never asks the
// network (it would ask a transport set after it was ended); a new caller of the same picture
// starts over, never joining an ended one.
TEST_F(ImageDownloaderTest, CancellingEveryDownloadEndsThemWhereverTheyAre) {
  auto transport = std::make_shared<net::FakeTransport>();
  ImageDownloader downloader(cache_, transport);
  Load onTheNetwork, decoding, onDisk;
  load(downloader, "http://h/waits.png", onTheNetwork);
  load(downloader, "http://h/decodes.png", decoding);
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return transport->exchanges().size() == 2; }, 10s));
  {
    // Holds jobs posted to the global queue, so the decode of the answered picture waits until
    // runAll.
    fnd::testing::StepExecutor decodes(fnd::globalQueue());
    transport->exchanges().at(1)->respond(200, "image/png", png_);
    // The answer is in and its decode is held; this fetch is now between network and cache.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return decodes.pending() == 1; }, 10s));
    // Started after the other two; its lookup is still on the cache's queue when every download is
    // cancelled.
    load(downloader, "http://h/looks.png", onDisk);

    ImageDownloaderTestAccess::cancelAllDownloads(downloader);
    EXPECT_EQ(downloader.runningDownloads(), 0u);
    // The fetch still waiting for its answer has its transport task cancelled.
    EXPECT_TRUE(transport->exchanges().at(0)->isCancelled());
    // The held decode runs only now, after its fetch was ended; its picture must be dropped.
    decodes.runAll();
  }
  cache_.waitForDiskWrites();  // the disk lookup's queue
  fnd::RunLoop::main().runUntilIdle();
  // Waits again for any write that the late callbacks could have queued.
  cache_.waitForDiskWrites();

  // Still two exchanges: the fetch cancelled during its disk lookup never reached the network.
  EXPECT_EQ(transport->exchanges().size(), 2u);
  EXPECT_EQ(onTheNetwork.calls + decoding.calls + onDisk.calls, 0);
  // The picture decoded after the cancel was not written to disk.
  EXPECT_FALSE(cache_.diskImageExists("http://h/decodes.png"));
  EXPECT_EQ(downloader.runningDownloads(), 0u);

  Load again;
  load(downloader, "http://h/waits.png", again);
  // A new caller of a cancelled URL starts its own, third exchange.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return transport->exchanges().size() == 3; }, 10s));
  transport->last().respond(200, "image/png", png_);
  ASSERT_TRUE(loaded(again));
  ASSERT_TRUE(again.image);
  EXPECT_EQ(again.image->pixelWidth(), 4);
  // The fetch cancelled on the network never delivered, not even after its URL was fetched again.
  EXPECT_EQ(onTheNetwork.calls, 0);
}

// The answer came, but its caller went (a closed screen) while the picture was decoded:
// the picture is kept neither in memory nor on disk.
TEST_F(ImageDownloaderTest, APictureWhoseLastCallerCancelledDuringItsDecodeIsNotKept) {
  auto transport = std::make_shared<net::FakeTransport>();
  ImageDownloader downloader(cache_, transport);
  Load l;
  auto operation = downloader.downloadImage("http://h/late.png", nullptr, [&](auto...) { l.done = true; });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return !transport->exchanges().empty(); }, 10s));
  fnd::testing::StepExecutor decoding(fnd::globalQueue());
  transport->last().respond(200, "image/png", png_);
  // The answer is in, and its decode is held by the step executor.
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return decoding.pending() == 1; }, 10s));

  // The only caller leaves while the picture is being decoded.
  operation->cancel();
  decoding.runAll();
  fnd::RunLoop::main().runUntilIdle();
  cache_.waitForDiskWrites();

  EXPECT_FALSE(l.done);
  EXPECT_EQ(cache_.memoryCount(), 0u);
  // Zero cost as well as zero count: the decoded picture never entered memory at all.
  EXPECT_EQ(cache_.totalCost(), 0u);
  EXPECT_FALSE(cache_.diskImageExists("http://h/late.png"));
  EXPECT_EQ(downloader.runningDownloads(), 0u);
}

// The storage epoch a download began in ends (the sign-out of the parent it was for) and the
// cache is purged; the picture then comes: its caller gets it, the cache keeps nothing of it.
// One begun in the new epoch is kept as usual.
TEST_F(ImageDownloaderTest, APictureThatComesAfterItsEpochEndedIsHandedOverButNotKept) {
  auto transport = std::make_shared<net::FakeTransport>();
  ImageDownloader downloader(cache_, transport);
  struct Case {
    const char* name;
    bool epochEnds;
    bool kept;
  };
  const Case cases[] = {{"her epoch ended on the way", true, false}, {"begun in the new one", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = std::string("http://h/") + (c.epochEnds ? "hers" : "his") + ".png";
    Load l;
    auto operation = downloader.downloadImage(url, nullptr, [&l](std::shared_ptr<gfx::Image> image, auto...) {
      l.image = std::move(image);
      l.done = true;
    });
    // The request is sent and waits for its answer; only then does the epoch end, if the case says
    // so.
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return transport->pending().size() == 1; }, 10s));
    if (c.epochEnds) {
      // Renewing the epoch, then purging both caches, puts the fetch in flight in an epoch that
      // has ended.
      fnd::StorageEpoch::renew();
      cache_.clearMemory();
      cache_.clearDisk();
    }
    transport->last().respond(200, "image/png", png_);
    ASSERT_TRUE(loaded(l));
    cache_.waitForDiskWrites();
    ASSERT_TRUE(l.image);
    EXPECT_EQ(l.image->pixelWidth(), 4);
    // Looked up by the URL's cache key: present only when the fetch began in the current epoch.
    EXPECT_EQ(cache_.imageFromMemoryCache(ImageCache::cacheKeyForURL(url)) != nullptr, c.kept);
    EXPECT_EQ(cache_.diskImageExists(ImageCache::cacheKeyForURL(url)), c.kept);
  }
}

TEST_F(ImageDownloaderTest, SavedImagesCountAsCached) {
  std::string url = "http://h/avatar.jpg";
  EXPECT_FALSE(downloader_.cachedImageExists(url));
  // Saving puts the picture in memory and queues its disk write.
  downloader_.saveImageToCache(gfx::Image::filled(2, 2, 1, gfx::Color{1, 0, 0, 1}), url);
  EXPECT_TRUE(downloader_.cachedImageExists(url));
  cache_.waitForDiskWrites();
  cache_.clearMemory();
  // After memory is cleared, the disk copy alone still counts as cached.
  EXPECT_TRUE(downloader_.cachedImageExists(url));
  auto image = cache_.imageFromDiskCache(url);
  ASSERT_TRUE(image);
  // The disk copy decodes back to the saved 2×2 picture.
  EXPECT_EQ(image->pixelWidth(), 2);
}

TEST_F(ImageDownloaderTest, PrefetcherCountsFinishedAndSkipped) {
  ImagePrefetcher prefetcher(downloader_);
  // With one download at a time, the three URLs are fetched in turn.
  prefetcher.setMaxConcurrentDownloads(1);
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  std::optional<std::pair<std::size_t, std::size_t>> result;
  std::vector<std::string> urls = {server_.url("/a.png"), server_.url("/missing.png"),
                                   server_.url("/c.webp")};
  prefetcher.prefetchURLs(
      urls, [&](std::size_t done, std::size_t total) { progress.emplace_back(done, total); },
      [&](std::size_t finished, std::size_t skipped) { result.emplace(finished, skipped); });
  // The first fetch exists right after prefetchURLs returns; the next starts only when it
  // finishes.
  EXPECT_EQ(downloader_.runningDownloads(), 1u);  // one at a time
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return result.has_value(); }, 20s));
  // Three finished, one of them skipped: the 404.
  EXPECT_EQ(*result, std::make_pair(std::size_t{3}, std::size_t{1}));
  // Progress reports after every URL, failed or not, against a total of 3.
  EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
  cache_.waitForDiskWrites();
  EXPECT_TRUE(fs::exists(cache_.defaultCachePathForKey(urls[0])));
  EXPECT_TRUE(fs::exists(cache_.defaultCachePathForKey(urls[2])));

  bool emptyDone = false;
  // An empty list completes before prefetchURLs returns, with 0 finished and 0 skipped.
  prefetcher.prefetchURLs({}, nullptr, [&](std::size_t f, std::size_t s) { emptyDone = f == 0 && s == 0; });
  EXPECT_TRUE(emptyDone);
}

TEST_F(ImageDownloaderTest, CancelledPrefetchNeverCompletes) {
  ImagePrefetcher prefetcher(downloader_);
  bool completed = false;
  prefetcher.prefetchURLs({server_.url("/a.png")}, nullptr, [&](auto...) { completed = true; });
  // Cancelling clears the completion and cancels the running operation, so even a load already
  // under way delivers nothing to it.
  prefetcher.cancelPrefetching();
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return downloader_.runningDownloads() == 0; }, 10s));
  fnd::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(completed);
}

// A cell needs a 1600×1200 photo at 400×300 pixels: the JPEG comes reduced to a quarter by
// its DCT and is kept in memory apart from the whole picture, which a browser asking for the
// same URL still gets whole, from the file on disk as it came, without a second download.
TEST_F(ImageDownloaderTest, APictureNeededSmallComesReducedAndTheWholeOneStaysWhole) {
  const std::string url = server_.url("/photo.jpg");
  struct Step {
    const char* who;
    gfx::Size neededPixels;
    CacheType from;
    int width, height;
  } steps[] = {
      {"the cell", {400, 300}, CacheType::kNone, 400, 300},
      {"the browser", {0, 0}, CacheType::kDisk, 1600, 1200},
      {"the cell again", {400, 300}, CacheType::kMemory, 400, 300},
      {"a larger cell: a picture of its own, half", {800, 500}, CacheType::kDisk, 800, 600},
  };
  std::shared_ptr<gfx::Image> cellPicture;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.who);
    Load l;
    load(url, l, step.neededPixels);
    ASSERT_TRUE(loaded(l));
    ASSERT_TRUE(l.image);
    EXPECT_EQ(l.cacheType, step.from);
    EXPECT_EQ(l.image->pixelWidth(), step.width);
    EXPECT_EQ(l.image->pixelHeight(), step.height);
    // Only the first step checks what the cache holds.
    if (cellPicture) continue;
    cellPicture = l.image;
    // Under the plain URL, memory holds nothing yet: only the reduced picture was kept, under its
    // own key.
    EXPECT_EQ(cache_.imageFromMemoryCache(url), nullptr);
    EXPECT_EQ(cache_.imageFromMemoryCache(ImageCache::memoryKey(url, {400, 300})), cellPicture);
    // The cost counts only the reduced picture: 400 × 300 × 4 = 480,000 bytes.
    EXPECT_EQ(cache_.totalCost(), 400u * 300 * 4);
    cache_.waitForDiskWrites();
    std::ifstream file(cache_.defaultCachePathForKey(url), std::ios::binary);
    // The disk keeps the served bytes exactly, not the reduced picture.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(file)), {}), photo_);
  }
  // All four steps came from one download.
  EXPECT_EQ(hits_, 1);

  // Removing the URL's picture removes what was reduced from it.
  cache_.removeImage(url);
  // The whole picture and both reduced ones are all gone.
  EXPECT_EQ(cache_.memoryCount(), 0u);
}

}  // namespace
}  // namespace webimage
