/*
 * Tests the photo library against a temporary folder holding a saved JPEG, a text file, an album
 * Trip with a PNG, a header-only WebP and a deeper folder, and an album Art. Helpers run the main
 * run loop until the library's main-queue callbacks or its background notifications arrive, with a
 * 30-second limit. Together the tests cover album order and filters, what counts as an asset,
 * stable addresses, scaling, thumbnail caching, change notifications, saving, refused access and
 * movies.
 */
#include "photolibrary/PhotoLibrary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/NotificationCenter.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "photolibrary/Asset.h"
#include "photolibrary/AssetGroup.h"
#include "ui/Screen.h"

namespace photolibrary {
namespace {

using namespace std::chrono_literals;

void writeLibraryFile(const std::filesystem::path& file, const std::string& bytes) {
  // Creates the parent folders first, so an album appears just by writing a file into it.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string libraryPNG(int width, int height, gfx::Color color = gfx::Color::blue()) {
  return gfx::Image::filled(width, height, 1, color)->encodePNG();
}

// The change notifications a test has heard; they come from a background thread.
struct LibraryChanges {
  std::mutex mutex;
  std::vector<std::vector<std::string>> heard;
  // Built with the struct, so it listens from construction and a change posted right after is not
  // missed.
  fnd::ObserverToken token = fnd::NotificationCenter::defaultCenter().addObserver(
      PhotoLibrary::kChangedNotification, nullptr, [this](const fnd::Notification& n) {
        {
          std::lock_guard lock(mutex);
          heard.push_back(n.userInfo.at(PhotoLibrary::kUpdatedGroupsKey).get<std::vector<std::string>>());
        }
        fnd::RunLoop::main().post([] {});  // wakes a test waiting on the main run loop
      });
  std::size_t count() {
    std::lock_guard lock(mutex);
    return heard.size();
  }
  bool waitFor(std::size_t n) {
    // True once n notifications in all have come, false after 30 seconds.
    return fnd::RunLoop::main().runUntil([&] { return count() >= n; }, 30s);
  }
};

// Every album of a library, by enumeration, as "name type count".
std::vector<std::string> libraryAlbums(PhotoLibrary& library, unsigned types,
                                       std::vector<std::shared_ptr<AssetGroup>>* groups = nullptr) {
  std::vector<std::string> seen;
  bool ended = false;
  library.enumerateGroups(
      types,
      [&](const std::shared_ptr<AssetGroup>& group) {
        // The type is the GroupType bit value, 16 for saved photos and 2 for an album; the count
        // uses the default All filter.
        seen.push_back(group->name() + " " + std::to_string(group->type()) + " " +
                       std::to_string(group->numberOfAssets()));
        if (groups) groups->push_back(group);
      },
      [&] { ended = true; }, [&](const fnd::Error&) { seen.push_back("failed"); ended = true; });
  EXPECT_TRUE(seen.empty()) << "albums arrive later, on the main queue";
  // Failure also sets ended, so a refused enumeration doesn't wait the full 30 seconds.
  fnd::RunLoop::main().runUntil([&] { return ended; }, 30s);
  return seen;
}

class PhotoLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sets the screen width that full-screen images are fitted to in the scaling test.
    ui::Screen::setMain(ui::ScreenClass::iPhone6);  // 750 × 1334 pixels
    writeLibraryFile(folder / "a.jpg", gfx::Image::filled(1000, 500, 1, gfx::Color::red())->encodeJPEG(0.9));
    // Not a library extension, so it gives no asset.
    writeLibraryFile(folder / "notes.txt", "not a picture");
    writeLibraryFile(folder / "Trip" / "b.png", libraryPNG(100, 50));
    // Whole by its header, yet no picture.
    writeLibraryFile(folder / "Trip" / "broken.webp", std::string("RIFF\x0e\0\0\0WEBPnot really", 22));
    // Two levels deep, so no album lists it.
    writeLibraryFile(folder / "Trip" / "deeper" / "c.png", libraryPNG(10, 10));
    writeLibraryFile(folder / "Art" / "d.png", libraryPNG(10, 10));
  }

  qltest::TemporaryFolder folder;
};

TEST_F(PhotoLibraryTest, AlbumsComeInOrderWithTheirTypesAndFilters) {
  auto library = PhotoLibrary::make(folder.path());
  std::vector<std::shared_ptr<AssetGroup>> groups;
  EXPECT_EQ(libraryAlbums(*library, kGroupAll, &groups),
            (std::vector<std::string>{"相机胶卷 16 1", "Art 2 1", "Trip 2 2"}));
  EXPECT_EQ(libraryAlbums(*library, kGroupSavedPhotos), (std::vector<std::string>{"相机胶卷 16 1"}));
  EXPECT_EQ(libraryAlbums(*library, kGroupAlbum), (std::vector<std::string>{"Art 2 1", "Trip 2 2"}));

  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0]->url(), "assets-library://group/?id=6666CD76-F969-5646-9E7B-E39D750CC7D9");
  EXPECT_EQ(groups[2]->url(), "assets-library://group/?id=06E60538-9C18-F131-F155-5EA14A1B7F4C");
  auto trip = groups[2];
  // Trip's entries in order are b.png, then broken.webp, because '.' sorts before 'r'. So index 1
  // is broken.webp, 0 is b.png, and 7 is dropped.
  auto assets = trip->assetsAtIndexes({1, 0, 7});
  ASSERT_EQ(assets.size(), 2u) << "an index past the end is left out";
  EXPECT_EQ(assets[0]->file().filename(), "broken.webp");
  EXPECT_EQ(assets[1]->url(), "assets-library://asset/asset.PNG?id=8C339B79-BD17-2B56-CBB2-950494023D51&ext=PNG");
  EXPECT_EQ(assets[1]->type(), AssetType::Photo);

  trip->setFilter(AssetFilter::Videos);
  // Neither of Trip's files is a movie.
  EXPECT_EQ(trip->numberOfAssets(), 0u);
  EXPECT_TRUE(trip->assetsAtIndexes({0}).empty());
  trip->setFilter(AssetFilter::Photos);
  EXPECT_EQ(trip->numberOfAssets(), 2u);
}

// A save an earlier build's end cut short (its top over grey when decoded) and a write's temp
// file are no assets.
TEST_F(PhotoLibraryTest, APictureCutShortAndATempFileAreNoAssets) {
  const std::string photo = gfx::Image::filled(200, 100, 1, gfx::Color::red())->encodeJPEG(0.9);
  // Half a JPEG fails the whole-image check, so the saved photos still count only a.jpg.
  writeLibraryFile(folder / "IMG_0001.JPG", photo.substr(0, photo.size() / 2));
  // The extension .tmp-Ab12Cd is no library kind, so Trip still counts two.
  writeLibraryFile(folder / "Trip" / "IMG_0002.JPG.tmp-Ab12Cd", photo);
  auto library = PhotoLibrary::make(folder.path());
  EXPECT_EQ(libraryAlbums(*library, kGroupAll), (std::vector<std::string>{"相机胶卷 16 1", "Art 2 1", "Trip 2 2"}));
  EXPECT_FALSE(library->assetForURL(assetURL("IMG_0001.JPG")));
}

TEST_F(PhotoLibraryTest, AssetsAreFoundByAStableAddressAndKeepTheirLibrary) {
  const std::string address = "assets-library://asset/asset.JPG?id=39465969-2A46-0258-B45A-99F1424EA357&ext=JPG";
  std::weak_ptr<PhotoLibrary> weakLibrary;
  std::shared_ptr<Asset> asset;
  {
    auto library = PhotoLibrary::make(folder.path());
    weakLibrary = library;
    asset = library->assetForURL(address);
  }
  ASSERT_TRUE(asset);
  // The asset holds a shared_ptr to its library, so the library outlives its own scope.
  EXPECT_FALSE(weakLibrary.expired()) << "the asset keeps its library";
  EXPECT_EQ(asset->library(), weakLibrary.lock());

  auto again = PhotoLibrary::make(folder.path());
  LibraryChanges changes;
  writeLibraryFile(folder / "Art" / "e.png", libraryPNG(10, 10));
  // rescan is asynchronous, so the test waits for its notification before looking the address up
  // in the second library.
  again->rescan();
  ASSERT_TRUE(changes.waitFor(1));
  auto found = again->assetForURL(address);
  ASSERT_TRUE(found) << "the same address after a rescan and in another library";
  EXPECT_EQ(found->file(), folder / "a.jpg");

  fnd::OptionalError error;
  EXPECT_FALSE(again->assetForURL("assets-library://asset/asset.JPG?id=NOPE&ext=JPG", &error));
  // assetForURL clears the error and returns null without setting it.
  EXPECT_FALSE(error) << "missing is no failure";
}

TEST_F(PhotoLibraryTest, PicturesAreScaledDownAndABrokenFileHasNone) {
  auto library = PhotoLibrary::make(folder.path());
  struct Case {
    std::string file;
    int fullWidth, fullHeight;  // 0 for none
  };
  // For a.jpg, 1000 × 500 times 750/1000 gives 750 × 375; broken.webp decodes to nothing, so it
  // has neither image.
  const Case cases[] = {
      {"a.jpg", 750, 375},       // fitted to the screen's 750 pixels
      {"Trip/b.png", 100, 50},   // never scaled up
      {"Trip/broken.webp", 0, 0},
  };
  for (const Case& c : cases) {
    auto asset = library->assetForURL(assetURL(c.file));
    ASSERT_TRUE(asset) << c.file;
    auto full = asset->fullScreenImage();
    auto thumbnail = asset->thumbnail();
    if (c.fullWidth == 0) {
      EXPECT_FALSE(full) << c.file;
      EXPECT_FALSE(thumbnail) << c.file;
      continue;
    }
    ASSERT_TRUE(full && thumbnail) << c.file;
    EXPECT_EQ(full->pixelWidth(), c.fullWidth) << c.file;
    EXPECT_EQ(full->pixelHeight(), c.fullHeight) << c.file;
    EXPECT_EQ(thumbnail->pixelWidth(), 150) << c.file;
    // Thumbnails are 150 × 150 whatever the picture's shape.
    EXPECT_EQ(thumbnail->pixelHeight(), 150) << c.file;
    EXPECT_EQ(asset->duration(), 0) << c.file;
  }
  // The thumbnail's centre pixel shows the red of a.jpg.
  auto red = library->assetForURL(assetURL("a.jpg"))->thumbnail()->pixelColor(75, 75);
  EXPECT_GT(red.r, 0.9);
  EXPECT_LT(red.g, 0.1);
}

TEST_F(PhotoLibraryTest, AnAssetReadsItsThumbnailOnce) {
  auto asset = PhotoLibrary::make(folder.path())->assetForURL(assetURL("a.jpg"));
  ASSERT_TRUE(asset);
  auto first = asset->thumbnail();
  ASSERT_TRUE(first);
  // Gone from the disk, the file is not read again.
  std::filesystem::remove(asset->file());
  // The same pointer comes back, so the cached thumbnail is returned.
  EXPECT_EQ(asset->thumbnail(), first);
  // The full-screen image is read from disk each time, so it fails once the file is gone.
  EXPECT_FALSE(asset->fullScreenImage());
}

TEST_F(PhotoLibraryTest, ARescanNamesOnlyTheChangedAlbums) {
  auto library = PhotoLibrary::make(folder.path());
  LibraryChanges changes;
  writeLibraryFile(folder / "Trip" / "new.png", libraryPNG(10, 10));
  library->rescan();
  ASSERT_TRUE(changes.waitFor(1));
  // Only Trip's address is named; saved photos and Art are unchanged.
  EXPECT_EQ(changes.heard[0],
            std::vector<std::string>{"assets-library://group/?id=06E60538-9C18-F131-F155-5EA14A1B7F4C"});
  // Trip now counts b.png, broken.webp and new.png.
  EXPECT_EQ(libraryAlbums(*library, kGroupAlbum), (std::vector<std::string>{"Art 2 1", "Trip 2 3"}));

  std::filesystem::remove_all(folder / "Art");
  library->startWatching();
  // The second call is a no-op, so only one watcher thread runs.
  library->startWatching();
  // Art was removed before watching started, so the only event is this write. The rescan it
  // triggers finds both Art gone and the saved photos grown.
  writeLibraryFile(folder / "f.png", libraryPNG(10, 10));
  ASSERT_TRUE(changes.waitFor(2)) << "seen by watching the folder";
  std::set<std::string> named;
  {
    std::lock_guard lock(changes.mutex);
    // Skips heard[0], from the first rescan, and merges the rest, since the changes may arrive
    // split over several notifications.
    for (std::size_t i = 1; i < changes.heard.size(); ++i) named.insert(changes.heard[i].begin(), changes.heard[i].end());
  }
  // The removed album "Art" and "相机胶卷", which grew; never "Trip".
  EXPECT_EQ(named, (std::set<std::string>{groupURL(""), groupURL("Art")}));
  EXPECT_EQ(libraryAlbums(*library, kGroupAll), (std::vector<std::string>{"相机胶卷 16 2", "Trip 2 3"}));
}

TEST_F(PhotoLibraryTest, SavingWritesANewPictureIntoSavedPhotos) {
  auto library = PhotoLibrary::make(folder.path());
  std::string url;
  fnd::OptionalError error;
  bool done = false;
  library->writeImageToSavedPhotos(gfx::Image::filled(40, 20, 1, gfx::Color::green()),
                                   [&](const std::string& u, const fnd::OptionalError& e) {
                                     url = u;
                                     error = e;
                                     done = true;
                                   });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 30s));
  EXPECT_FALSE(error);
  // The save is expected to be named IMG_0001.JPG in the folder's root.
  EXPECT_EQ(url, assetURL("IMG_0001.JPG"));
  auto saved = library->assetForURL(url);
  ASSERT_TRUE(saved) << "found at once: the save rescanned";
  EXPECT_EQ(saved->fullScreenImage()->pixelWidth(), 40);

  auto blocked = PhotoLibrary::make(folder / "a.jpg");  // a file where the folder should be
  done = false;
  blocked->writeImageToSavedPhotos(gfx::Image::filled(4, 4, 1, gfx::Color::green()),
                                   [&](const std::string& u, const fnd::OptionalError& e) {
                                     url = u;
                                     error = e;
                                     done = true;
                                   });
  ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 30s));
  ASSERT_TRUE(error);
  // The write error is reported with kWriteFailedCode and no address.
  EXPECT_EQ(error->code, PhotoLibrary::kWriteFailedCode);
  EXPECT_EQ(url, "");
}

TEST_F(PhotoLibraryTest, RefusedAccessFailsEveryEnumeration) {
  auto library = PhotoLibrary::make(folder.path());
  PhotoLibrary::setAccessRefused(true);
  // Only the failure callback ran.
  EXPECT_EQ(libraryAlbums(*library, kGroupAll), std::vector<std::string>{"failed"});
  fnd::OptionalError error;
  EXPECT_FALSE(library->assetForURL(assetURL("a.jpg"), &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, PhotoLibrary::kAccessRefusedCode);
  PhotoLibrary::setAccessRefused(false);
  // Clearing the switch brings back all three albums.
  EXPECT_EQ(libraryAlbums(*library, kGroupAll).size(), 3u);
}

TEST_F(PhotoLibraryTest, MoviesAreVideoAssetsWithALengthAndAPicture) {
  const auto movie = folder / "Trip" / "clip.mp4";
  // Generates a two-second 320 × 240 white MPEG-4 clip with ffmpeg, which must be on the path.
  const std::string command = "ffmpeg -nostdin -v error -y -f lavfi -i color=c=white:s=320x240:d=2 -c:v mpeg4 " +
                              movie.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto library = PhotoLibrary::make(folder.path());
  std::vector<std::shared_ptr<AssetGroup>> groups;
  libraryAlbums(*library, kGroupAlbum, &groups);
  // With only albums asked for, the groups are Art, then Trip, so Trip is index 1.
  ASSERT_EQ(groups.size(), 2u);
  groups[1]->setFilter(AssetFilter::Videos);
  auto videos = groups[1]->assetsAtIndexes({0});
  // Under the Videos filter, index 0 is the clip, the only non-photo in Trip.
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_EQ(videos[0]->type(), AssetType::Video);
  EXPECT_EQ(videos[0]->url(), assetURL("Trip/clip.mp4"));
  EXPECT_NEAR(videos[0]->duration(), 2, 0.05);
  auto thumbnail = videos[0]->thumbnail();
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->pixelWidth(), 150);
  // The clip is white, so the thumbnail's centre has full green.
  EXPECT_GT(thumbnail->pixelColor(75, 75).g, 0.9);
}

}  // namespace
}  // namespace photolibrary
