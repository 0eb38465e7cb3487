#include "webimage/ImageCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "fnd-testing/HeldWrites.h"
#include "fnd-testing/TemporaryFolder.h"
#include "fnd/NotificationCenter.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/StorageEpoch.h"
#include "fnd/SystemNotifications.h"
#include "gfx/Image.h"

namespace webimage {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ImageCacheTest : public ::testing::Test {
 protected:
  std::shared_ptr<gfx::Image> picture() { return gfx::Image::filled(3, 2, 1, gfx::Color{1, 0, 0, 1}); }

  fnd::ManualClock& clock_ = fnd::useManualClock();
  // Before the cache, which goes first.
  qltest::TemporaryFolder folder_;
  ImageCache cache_{folder_.path()};
};

TEST_F(ImageCacheTest, KeysAndPaths) {
  EXPECT_EQ(ImageCache::cacheKeyForURL("http://h/p/a.png?x=1"), "http://h/p/a.png?x=1");
  struct Case {
    const char* key;
    const char* extension;
  } cases[] = {{"http://h/p/a.png", ".png"},       {"http://h/p/a.JPG?x=1#f", ".JPG"},
               {"http://h/p/noext", ""},          {"http://h/p.d/file", ""},
               {"http://h/a.p%2F..%2Fx", ""}};
  for (const auto& c : cases) {
    fs::path path = cache_.defaultCachePathForKey(c.key);
    EXPECT_EQ(path.parent_path(), cache_.directory()) << c.key;
    EXPECT_EQ(path.stem().string().size(), 32u) << c.key;
    EXPECT_EQ(path.extension().string(), c.extension) << c.key;
  }
  EXPECT_NE(cache_.defaultCachePathForKey("http://h/a.png"), cache_.defaultCachePathForKey("http://h/b.png"));
  // Other components find a URL's file by this name: the key's MD5 in lower-case hex.
  EXPECT_EQ(cache_.defaultCachePathForKey("http://h/p/a.png").filename(), "ace3ab968f19ba0ef8b1d1802166a2ee.png");
  EXPECT_EQ(cache_.defaultCachePathForKey("http://h/p/noext").filename(), "f0dcb5b45ead0858e3e2de27e131e992");
}

TEST_F(ImageCacheTest, ScaleComesFromTheFileName) {
  EXPECT_EQ(imageScaleForKey("http://h/a@2x.png"), 2);
  EXPECT_EQ(imageScaleForKey("http://h/a@3x.jpg?v=1"), 3);
  EXPECT_EQ(imageScaleForKey("http://h/a@2x/b.png"), 1);
  EXPECT_EQ(imageScaleForKey("http://h/a.png"), 1);
}

TEST_F(ImageCacheTest, DiskCopiesExpireByAge) {
  cache_.setMaxCacheAge(fnd::Seconds(30 * 24 * 3600));
  cache_.storeImage(picture(), {}, "http://h/old.png");
  cache_.waitForDiskWrites();
  clock_.setWallTime(clock_.wallTime() + 20 * 24 * 3600);
  cache_.storeImage(picture(), {}, "http://h/new.png");
  cache_.waitForDiskWrites();
  cache_.clearMemory();

  clock_.setWallTime(clock_.wallTime() + 11 * 24 * 3600);  // old: 31 days, new: 11 days
  EXPECT_FALSE(cache_.diskImageExists("http://h/old.png"));
  EXPECT_FALSE(cache_.imageFromDiskCache("http://h/old.png"));
  EXPECT_TRUE(cache_.diskImageExists("http://h/new.png"));
  EXPECT_TRUE(fs::exists(cache_.defaultCachePathForKey("http://h/old.png")));

  cache_.cleanDisk();
  EXPECT_FALSE(fs::exists(cache_.defaultCachePathForKey("http://h/old.png")));
  EXPECT_TRUE(fs::exists(cache_.defaultCachePathForKey("http://h/new.png")));
}

TEST_F(ImageCacheTest, DiskCopiesAreTheUsersAloneWhateverTheUmask) {
  mode_t previous = ::umask(0);
  cache_.storeImage(picture(), {}, "http://h/a.png");
  cache_.waitForDiskWrites();
  ::umask(previous);
  struct stat info {};
  ASSERT_EQ(::stat(cache_.defaultCachePathForKey("http://h/a.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(ImageCacheTest, MemoryWarningEmptiesMemoryOnly) {
  cache_.storeImage(picture(), {}, "http://h/a.png");
  cache_.waitForDiskWrites();
  EXPECT_EQ(cache_.memoryCount(), 1u);
  fnd::NotificationCenter::defaultCenter().post(fnd::kMemoryWarningNotification);
  EXPECT_EQ(cache_.memoryCount(), 0u);
  EXPECT_EQ(cache_.totalCost(), 0u);
  EXPECT_FALSE(cache_.imageFromMemoryCache("http://h/a.png"));
  auto image = cache_.imageFromDiskCache("http://h/a.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixelWidth(), 3);
  EXPECT_EQ(cache_.memoryCount(), 1u);
}

// Costs are the decoded bytes, 4 a pixel: 10×10 is 400, 5×10 and 10×5 are 200.
TEST_F(ImageCacheTest, MemoryKeepsAtMostItsCostLimitLettingTheLeastRecentlyUsedGo) {
  EXPECT_EQ(cache_.totalCostLimit(), 67108864u);  // the setting's default, 64 MiB
  cache_.setTotalCostLimit(1000);
  auto sized = [](int w, int h) { return gfx::Image::filled(w, h, 1, gfx::Color{0, 1, 0, 1}); };
  cache_.storeImage(sized(10, 10), {}, "a", false);
  cache_.storeImage(sized(5, 10), {}, "b", false);
  cache_.storeImage(sized(10, 5), {}, "c", false);
  EXPECT_EQ(cache_.totalCost(), 800u);
  ASSERT_TRUE(cache_.imageFromMemoryCache("a"));  // a is now the most recently used
  cache_.storeImage(sized(10, 10), {}, "d", false);
  // 1200 passes 1000: b, the least recently used, goes; 1000 is within the limit.
  EXPECT_FALSE(cache_.imageFromMemoryCache("b"));
  EXPECT_EQ(cache_.totalCost(), 1000u);
  EXPECT_EQ(cache_.memoryCount(), 3u);

  // Storing a key again replaces its cost; a picture dearer than the whole limit is not kept.
  cache_.storeImage(sized(10, 10), {}, "d", false);
  EXPECT_EQ(cache_.totalCost(), 1000u);
  cache_.storeImage(sized(26, 10), {}, "e", false);  // 1040
  EXPECT_FALSE(cache_.imageFromMemoryCache("e"));
  EXPECT_EQ(cache_.totalCost(), 1000u);

  // Recency now: d, a, c. A lower limit lets c (200) and then a (400) go.
  cache_.setTotalCostLimit(500);
  EXPECT_FALSE(cache_.imageFromMemoryCache("c"));
  EXPECT_FALSE(cache_.imageFromMemoryCache("a"));
  EXPECT_TRUE(cache_.imageFromMemoryCache("d"));
  EXPECT_EQ(cache_.totalCost(), 400u);
  cache_.removeImage("d");
  EXPECT_EQ(cache_.totalCost(), 0u);
  EXPECT_EQ(cache_.memoryCount(), 0u);
}

TEST_F(ImageCacheTest, AnEvictedPictureComesBackFromDiskAndCountsAgain) {
  cache_.setTotalCostLimit(24);  // one 3×2 picture
  cache_.storeImage(picture(), {}, "http://h/a.png");
  cache_.storeImage(picture(), {}, "http://h/b.png");
  cache_.waitForDiskWrites();
  EXPECT_FALSE(cache_.imageFromMemoryCache("http://h/a.png"));
  auto again = cache_.imageFromDiskCache("http://h/a.png");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->pixelWidth(), 3);
  EXPECT_TRUE(cache_.imageFromMemoryCache("http://h/a.png"));
  EXPECT_FALSE(cache_.imageFromMemoryCache("http://h/b.png"));
  EXPECT_EQ(cache_.totalCost(), 24u);
}

// Disk writes queue behind each other. One that has the downloaded bytes to write needs
// not the decoded picture: once memory lets the picture go, it is gone, write or no write.
TEST_F(ImageCacheTest, AWriteOfDownloadedBytesDoesNotHoldTheDecodedPicture) {
  // The first write must encode a picture whose pixels wait for the test: the queue stalls.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto stalling = gfx::Image::made(3, 2, 1, [released] {
    released.wait();
    return gfx::PixelBuffer::fromVector(std::vector<std::uint32_t>(6, 0xffff0000));
  });
  cache_.storeImage(stalling, {}, "http://h/stalling.png");
  stalling.reset();

  auto photo = picture();
  std::weak_ptr<gfx::Image> held = photo;
  cache_.storeImage(std::move(photo), "downloaded bytes", "http://h/photo.jpg");
  cache_.clearMemory();
  EXPECT_TRUE(held.expired());

  release.set_value();
  cache_.waitForDiskWrites();
  EXPECT_TRUE(cache_.diskImageExists("http://h/photo.jpg"));
}

TEST_F(ImageCacheTest, QueryDiskCacheAnswersOnTheMainQueue) {
  cache_.storeImage(picture(), {}, "http://h/a.png");
  cache_.waitForDiskWrites();
  cache_.clearMemory();
  std::vector<CacheType> found;
  cache_.queryDiskCache("http://h/a.png", [&](std::shared_ptr<gfx::Image> image, CacheType type) {
    EXPECT_TRUE(fnd::isMainThread());
    EXPECT_TRUE(image);
    found.push_back(type);
  });
  cache_.queryDiskCache("http://h/none.png", [&](std::shared_ptr<gfx::Image> image, CacheType type) {
    EXPECT_FALSE(image);
    found.push_back(type);
  });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return found.size() == 2; }, 10s));
  EXPECT_EQ(found, (std::vector<CacheType>{CacheType::kDisk, CacheType::kNone}));
}

TEST_F(ImageCacheTest, RemoveAndClear) {
  cache_.storeImage(picture(), {}, "http://h/a.png");
  cache_.storeImage(picture(), {}, "http://h/b.png");
  cache_.removeImage("http://h/a.png");
  cache_.waitForDiskWrites();
  EXPECT_FALSE(cache_.diskImageExists("http://h/a.png"));
  EXPECT_TRUE(cache_.diskImageExists("http://h/b.png"));
  cache_.clearDisk();
  EXPECT_FALSE(cache_.diskImageExists("http://h/b.png"));
}

// The sign-out purges while a picture's write never returns (a disk that stopped answering):
// the purge does not wait for it and the disk counts as empty at once; the write queued
// behind it for the parent who left is never made, and the held one, when it lands at last,
// takes its picture back. A picture asked for after the purge is kept.
TEST_F(ImageCacheTest, APurgeNeitherWaitsForAWriteThatNeverReturnsNorLetsItKeepItsPicture) {
  struct Case {
    const char* name;
    bool signInEnds;  // else the purge alone
  };
  const Case cases[] = {{"her sign-in ended and the purge followed", true}, {"a purge alone", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache_.storeImage(picture(), {}, "http://h/kept.png");
    cache_.waitForDiskWrites();
    {
      qltest::HeldWrites held(cache_.directory());
      cache_.storeImage(picture(), {}, "http://h/held.png");
      ASSERT_TRUE(held.waitForHeldWrite(10s));
      cache_.storeImage(picture(), {}, "http://h/queued.png");
      if (c.signInEnds) fnd::StorageEpoch::renew();
      cache_.clearDisk();
      EXPECT_TRUE(held.isHolding());
      EXPECT_FALSE(cache_.diskImageExists("http://h/kept.png"));
      held.release();
      ASSERT_TRUE(cache_.waitForDiskWrites(10s));
    }
    for (const char* key : {"http://h/kept.png", "http://h/held.png", "http://h/queued.png"}) {
      EXPECT_FALSE(fs::exists(cache_.defaultCachePathForKey(key))) << key;
    }
    cache_.storeImage(picture(), {}, "http://h/his.png");
    cache_.waitForDiskWrites();
    EXPECT_TRUE(cache_.diskImageExists("http://h/his.png"));
    cache_.removeImage("http://h/his.png");
  }
}

// Her pictures fill the cache and one more of hers is being written when she signs out: the
// write lands while the purge runs, at any moment of it. Cycle after cycle, whichever comes
// first, nothing she stored is left on the disk, nor anything beside the cache's folder.
TEST_F(ImageCacheTest, APurgeLeavesNothingStoredBeforeItWhateverWriteLandsWhileItRuns) {
  constexpr int kCycles = 20, kPictures = 300;
  ImageCache cache(folder_ / "pictures");
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE(cycle);
    // As her writes left them (a write of its own each would only make the test slow).
    fs::create_directories(cache.directory());
    for (int i = 0; i < kPictures; ++i) {
      std::ofstream(cache.defaultCachePathForKey("http://h/class/" + std::to_string(i) + ".jpg")) << "bytes";
    }
    {
      qltest::HeldWrites held(cache.directory());
      cache.storeImage(picture(), "bytes", "http://h/landing.jpg");
      ASSERT_TRUE(held.waitForHeldWrite(10s));
      cache.clearDisk();
      held.release();
      ASSERT_TRUE(cache.waitForDiskWrites(10s));
    }
    std::error_code ec;
    std::vector<std::string> left;
    for (fs::recursive_directory_iterator it(folder_.path(), ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_directory()) left.push_back(it->path().lexically_relative(folder_.path()).string());
    }
    EXPECT_EQ(left.size(), 0u) << "left of " << kPictures + 1 << ", as " << (left.empty() ? "" : left.front());
  }
}

// A crash between the purge's two steps, or a removal that failed, leaves a folder taken away
// beside the cache's: the next purge deletes it.
TEST_F(ImageCacheTest, APurgeDeletesWhatAnEarlierPurgeTookAwayAndLeft) {
  ImageCache cache(folder_ / "pictures");
  const fs::path directory = cache.directory();
  const fs::path left = directory.string() + ".purged-Ab12Cd";
  fs::create_directories(left / "deeper");
  std::ofstream(left / "ace3ab968f19ba0ef8b1d1802166a2ee.png") << "hers";
  std::ofstream(left / "deeper" / "f0dcb5b45ead0858e3e2de27e131e992") << "hers";
  const fs::path other = directory.string() + "-other.purged-Ab12Cd";
  fs::create_directories(other);

  cache.clearDisk();
  ASSERT_TRUE(cache.waitForDiskWrites(10s));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(other)) << "another folder's";
}

// A write queued for her after her sign-in ended, with no purge asked for (yet), keeps
// nothing: nor does the one running then, once it lands.
TEST_F(ImageCacheTest, AWriteOfASignInThatEndedKeepsNothingEvenWithoutAPurge) {
  {
    qltest::HeldWrites held(cache_.directory());
    cache_.storeImage(picture(), {}, "http://h/held.png");
    ASSERT_TRUE(held.waitForHeldWrite(10s));
    cache_.storeImage(picture(), {}, "http://h/queued.png");
    fnd::StorageEpoch::renew();
    held.release();
    ASSERT_TRUE(cache_.waitForDiskWrites(10s));
  }
  EXPECT_FALSE(fs::exists(cache_.defaultCachePathForKey("http://h/held.png")));
  EXPECT_FALSE(fs::exists(cache_.defaultCachePathForKey("http://h/queued.png")));
  cache_.storeImage(picture(), {}, "http://h/his.png");
  cache_.waitForDiskWrites();
  EXPECT_TRUE(cache_.diskImageExists("http://h/his.png"));
}

TEST(SharedImageCacheTest, LivesUnderLibraryCaches) {
  qltest::TemporaryFolder home;
  fnd::Paths::setHome(home.path());
  EXPECT_EQ(ImageCache::shared().directory(), fnd::Paths::caches() / "com.quillor.webimage.default");
}

// A test process sets a home for each test: the shared cache keeps the current home's files
// and holds none of another home's pictures in memory.
TEST(SharedImageCacheTest, FollowsANewHome) {
  qltest::TemporaryFolder home;
  // Before the cache's first use, which looks its folder up under the home of the moment.
  fnd::Paths::setHome(home / "first");
  auto& cache = ImageCache::shared();
  cache.storeImage(gfx::Image::filled(3, 2, 1, gfx::Color{1, 0, 0, 1}), "", "http://h/a.png");
  cache.waitForDiskWrites();
  EXPECT_TRUE(fs::is_regular_file(home / "first/Library/Caches/com.quillor.webimage.default" /
                                  "9ef778804fd929ca71a038547aea542b.png"));
  fnd::Paths::setHome(home / "second");
  EXPECT_EQ(cache.directory(), home / "second/Library/Caches/com.quillor.webimage.default");
  EXPECT_EQ(cache.imageFromMemoryCache("http://h/a.png"), nullptr);
  EXPECT_FALSE(cache.diskImageExists("http://h/a.png"));
  cache.storeImage(gfx::Image::filled(3, 2, 1, gfx::Color{1, 0, 0, 1}), "", "http://h/b.png");
  cache.waitForDiskWrites();
  EXPECT_EQ(cache.defaultCachePathForKey("http://h/b.png").parent_path(),
            home / "second/Library/Caches/com.quillor.webimage.default");
  EXPECT_TRUE(fs::is_regular_file(cache.defaultCachePathForKey("http://h/b.png")));
  fnd::Paths::setHome(home / "first");
  EXPECT_TRUE(cache.diskImageExists("http://h/a.png"));
  EXPECT_FALSE(cache.diskImageExists("http://h/b.png"));
}

}  // namespace
}  // namespace webimage
