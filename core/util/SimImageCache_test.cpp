/*
 * Checks how SimImageCache finds pictures by name and keeps them. Each test points the main
 * bundle's resources at a temporary folder, writes tiny PNG or JPEG files into its images
 * directory and asks the cache for them. It reads back which file loaded from the path in the
 * returned image's descriptor. The shared cache is emptied before every test, and in the table
 * test before every row, so the counts seen belong to that test alone. Other tests cover scale
 * taken from the file name, shared versus fresh loads, and emptying on a memory warning, whether
 * posted by hand or raised by picture memory passing the settings' mark.
 */
#include "core/util/SimImageCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Bundle.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/SystemNotifications.h"
#include "gfx/Image.h"
#include "gfx/PictureMemory.h"
#include "ui/Application.h"
#include "ui/Screen.h"

namespace {

namespace fs = std::filesystem;

// A bundle of its own in a temporary folder, with pictures written on demand.
class SimImageCacheTest : public ::testing::Test {
 protected:
  // The lookups in these tests must find the files written under root_, so the main bundle's
  // resources directory is pointed there; the images directory is made first so tests that write
  // no file still have it.
  void SetUp() override {
    fs::create_directories(root_ / SimImageCache::kImagesDirectory);
    fnd::Bundle::main().setResourcesDir(root_.path().string());
    // The cache is the process's: what an earlier test of the process read would count.
    SimImageCache::sharedInstance().removeAllObjects();
  }

  void addPicture(const std::string& fileName) {
    auto image = gfx::Image::filled(2, 2, 1, gfx::Color::black());
    const auto bytes = fileName.ends_with(".jpg") ? image->encodeJPEG(0.9) : image->encodePNG();
    std::ofstream(root_ / SimImageCache::kImagesDirectory / fileName, std::ios::binary) << bytes;
  }

  // A null image gives "(none)" so a failed lookup compares equal to the tables' expectation; an
  // image whose descriptor has no path gives an empty name.
  static std::string fileOf(const std::shared_ptr<const gfx::Image>& image) {
    if (!image) return "(none)";
    return fs::path(image->descriptor().value("path", "")).filename().string();
  }

  qltest::TemporaryFolder root_;
};

// One row of the lookup table: the screen to use, the files present, the name asked, the file
// expected and the key the image must be cached under; cacheKey is not read when nothing loads.
struct LookupCase {
  std::string label;
  ui::ScreenClass screen;
  std::vector<std::string> files;
  std::string asked;
  std::string expectedFile;  // "(none)" when nothing loads
  std::string cacheKey;
};

// Rows drop one file at a time to show the order: @2x PNG, @2x JPEG, plain PNG, plain JPEG. The
// iPhone6Plus row takes @2x over @3x, a name already ending in @2x gets no second suffix, and
// every hit is cached under "name@2x" whatever file served it. An extension in the name limits the
// search to that type, so "back.png" with only JPEG files finds nothing.
TEST_F(SimImageCacheTest, FindsTheFileInLookupOrderAndCachesItUnderTheRetinaName) {
  const std::vector<LookupCase> cases = {
      {"2x png first", ui::ScreenClass::iPhone6, {"back@2x.png", "back@2x.jpg", "back.png", "back.jpg"}, "back", "back@2x.png", "back@2x"},
      {"then 2x jpg", ui::ScreenClass::iPhone6, {"back@2x.jpg", "back.png", "back.jpg"}, "back", "back@2x.jpg", "back@2x"},
      {"then plain png", ui::ScreenClass::iPhone6, {"back.png", "back.jpg"}, "back", "back.png", "back@2x"},
      {"then plain jpg", ui::ScreenClass::iPhone6, {"back.jpg"}, "back", "back.jpg", "back@2x"},
      {"scale 3 takes 2x", ui::ScreenClass::iPhone6Plus, {"back@2x.png", "back@3x.png", "back.png"}, "back", "back@2x.png", "back@2x"},
      {"name already 2x", ui::ScreenClass::iPhone5, {"back@2x.png"}, "back@2x", "back@2x.png", "back@2x"},
      {"extension jpg only", ui::ScreenClass::iPhone6, {"back@2x.png", "back.jpg"}, "back.jpg", "back.jpg", "back@2x"},
      {"extension png only", ui::ScreenClass::iPhone6, {"back@2x.jpg", "back.jpg"}, "back.png", "(none)", ""},
      {"missing", ui::ScreenClass::iPhone6, {}, "back", "(none)", ""},
      {"empty name", ui::ScreenClass::iPhone6, {"back.png"}, "", "(none)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Cache, directory and screen are reset per row so one row's files or cache entry can't
    // satisfy the next.
    SimImageCache::removeAllImageCache();
    fs::remove_all(root_ / SimImageCache::kImagesDirectory);
    fs::create_directories(root_ / SimImageCache::kImagesDirectory);
    ui::Screen::setMain(c.screen);
    for (const auto& file : c.files) addPicture(file);

    auto image = SimImageCache::imageNamed(c.asked, true);
    EXPECT_EQ(fileOf(image), c.expectedFile);
    // A hit leaves exactly one entry, the returned pointer itself, under the row's key; a miss
    // leaves none.
    if (image) {
      EXPECT_EQ(SimImageCache::sharedInstance().objectForKey(c.cacheKey), image);
      EXPECT_EQ(SimImageCache::sharedInstance().count(), 1u);
    } else {
      EXPECT_EQ(SimImageCache::sharedInstance().count(), 0u);
    }
  }
}

TEST_F(SimImageCacheTest, ScaleOfTheFileComesFromItsName) {
  addPicture("tab@2x.png");
  addPicture("splash@3x.png");
  EXPECT_EQ(SimImageCache::imageNamed("tab", true)->scale(), 2);
  EXPECT_EQ(SimImageCache::imageNamed("splash@3x.png", true)->scale(), 3);
}

// "icon.png" reaches the same key "icon@2x" as "icon" and so the same object; an uncached request
// or a load by path builds a new one.
TEST_F(SimImageCacheTest, CachedPictureIsSharedUncachedOneIsFresh) {
  addPicture("icon@2x.png");
  auto first = SimImageCache::imageNamed("icon", true);
  ASSERT_TRUE(first);
  EXPECT_EQ(SimImageCache::imageNamed("icon.png", true), first);

  auto uncached = SimImageCache::imageNamed("icon", false);
  ASSERT_TRUE(uncached);
  EXPECT_NE(uncached, first);
  EXPECT_NE(SimImageCache::imageAtFilePath((root_ / "images" / "icon@2x.png").string()), first);
}

// After the warning goes through the default notification center the cache is empty, and the same
// name yields a newly loaded object.
TEST_F(SimImageCacheTest, MemoryWarningEmptiesTheCacheAndTheNextRequestLoadsAgain) {
  addPicture("icon@2x.png");
  auto before = SimImageCache::imageNamed("icon", true);
  ASSERT_EQ(SimImageCache::sharedInstance().count(), 1u);

  fnd::NotificationCenter::defaultCenter().post(fnd::kMemoryWarningNotification);

  EXPECT_EQ(SimImageCache::sharedInstance().count(), 0u);
  auto after = SimImageCache::imageNamed("icon", true);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
}

// Nobody posts the warning by hand here: the pictures the process holds pass the mark. The
// application reads the mark once, when it is made: the test must make it.
class SimImageCacheFreshProcessTest : public SimImageCacheTest {};

// The mark is set to the bytes pictures take now plus 4000 before Application::shared() reads it,
// so the larger picture below pushes the total past it; large stays in scope while the run loop
// turns, for up to 10 seconds, waiting for the cache to empty.
TEST_F(SimImageCacheFreshProcessTest, PicturesPassingTheMemoryMarkEmptyTheCache) {
  addPicture("icon@2x.png");
  ASSERT_TRUE(SimImageCache::imageNamed("icon", true));
  fnd::Settings settings = fnd::Settings::shared();
  settings.pictureMemoryWarningBytes = gfx::PictureMemory::bytes() + 4000;
  fnd::Settings::override(settings);
  ui::Application::shared();
  ASSERT_EQ(SimImageCache::sharedInstance().count(), 1u);
  auto large = gfx::Image::filled(40, 40, 1, gfx::Color::black());  // 6,400 bytes
  EXPECT_TRUE(fnd::RunLoop::main().runUntil([] { return SimImageCache::sharedInstance().count() == 0; },
                                            std::chrono::seconds(10)));
}

// A failed lookup stores nothing, so the file written afterwards is found by the second request.
TEST_F(SimImageCacheTest, MissingPictureIsNotRememberedSoALaterFileIsFound) {
  EXPECT_FALSE(SimImageCache::imageNamed("late", true));
  addPicture("late.png");
  EXPECT_EQ(fileOf(SimImageCache::imageNamed("late", true)), "late.png");
}

}  // namespace
