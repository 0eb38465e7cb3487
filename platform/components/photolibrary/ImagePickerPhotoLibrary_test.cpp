/*
 * Tests the picker adapter against a real photo folder: album order and names, photos only, a
 * fresh read per call, the saved-photos name following the locale, and refused access closing the
 * picker's library sources.
 */
#include "photolibrary/ImagePickerPhotoLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Calendar.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "photolibrary/PhotoLibrary.h"
#include "ui/ImagePickerController.h"

namespace photolibrary {
namespace {

using namespace std::chrono_literals;

// A photo folder of one saved picture, an album "旅行" of a picture and a movie, and an
// empty album "空".
class ImagePickerPhotoLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = ui::ImagePickerController::photoFolder();
    std::filesystem::create_directories(folder / "旅行");
    std::filesystem::create_directories(folder / "空");
    const std::string png = gfx::Image::filled(4, 4, 1, gfx::Color::blue())->encodePNG();
    std::ofstream(folder / "a.png", std::ios::binary) << png;
    std::ofstream(folder / "旅行" / "b.png", std::ios::binary) << png;
    // The movie's bytes never matter: only photos are checked for being whole, and the Photos
    // filter drops the movie anyway.
    std::ofstream(folder / "旅行" / "clip.mp4", std::ios::binary) << "not looked at";
  }
  // Resets the process-wide switch so a test that fails midway doesn't leave access refused for
  // the next one.
  void TearDown() override { PhotoLibrary::setAccessRefused(false); }
  std::vector<ui::ImagePickerAlbum> pickerAlbums() {
    std::optional<std::vector<ui::ImagePickerAlbum>> read;
    ImagePickerPhotoLibrary().readAlbums([&](std::vector<ui::ImagePickerAlbum> albums) { read = std::move(albums); });
    // The albums arrive through the main queue, so the main run loop is run until done fires, for
    // at most 30 seconds; on a timeout the result is empty.
    EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return read.has_value(); }, 30s));
    return read.value_or(std::vector<ui::ImagePickerAlbum>{});
  }

  qltest::TemporaryHome home;
  std::filesystem::path folder;
};

TEST_F(ImagePickerPhotoLibraryTest, EveryAlbumWithItsPicturesSavedPhotosFirst) {
  EXPECT_TRUE(ImagePickerPhotoLibrary().isAccessible());
  auto albums = pickerAlbums();
  // Saved photos come first, then the sub-folders sorted by path: the UTF-8 bytes of 旅行 sort
  // before those of 空.
  ASSERT_EQ(albums.size(), 3u);
  // Named in the device's language, Chinese by default.
  EXPECT_EQ(albums[0].name, "相机胶卷");
  EXPECT_EQ(albums[0].pictures, (std::vector<std::filesystem::path>{folder / "a.png"}));
  EXPECT_EQ(albums[1].name, "旅行");
  // The movie clip.mp4 in the same album is left out by the Photos filter.
  EXPECT_EQ(albums[1].pictures, (std::vector<std::filesystem::path>{folder / "旅行" / "b.png"}));
  EXPECT_EQ(albums[2].name, "空");
  EXPECT_TRUE(albums[2].pictures.empty());
  // Read afresh: a picture saved since shows at the next read.
  std::ofstream(folder / "c.png", std::ios::binary) << gfx::Image::filled(4, 4, 1, gfx::Color::red())->encodePNG();
  // c.png sorts after a.png, so it is listed second, in file-name order.
  EXPECT_EQ(pickerAlbums()[0].pictures, (std::vector<std::filesystem::path>{folder / "a.png", folder / "c.png"}));
}

TEST_F(ImagePickerPhotoLibraryTest, TheSavedPhotosAreNamedInTheDevicesLanguage) {
  struct Case {
    const char* locale;
    const char* name;
  };
  const Case cases[] = {{"zh_CN", "相机胶卷"}, {"en_US", "Saved Photos"}};
  for (const Case& c : cases) {
    fnd::Calendar::setDefaultLocale(c.locale);
    EXPECT_EQ(pickerAlbums().at(0).name, c.name) << c.locale;
  }
  // Restores the default locale that the other tests expect.
  fnd::Calendar::setDefaultLocale("zh_CN");
}

TEST_F(ImagePickerPhotoLibraryTest, RefusedAccessClosesTheLibrarySources) {
  PhotoLibrary::setAccessRefused(true);
  ui::ImagePickerController::setLibrary(std::make_shared<ImagePickerPhotoLibrary>());
  EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary));
  EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::SavedPhotosAlbum));
  // With access refused the library's failure callback fires, so readAlbums hands back an empty
  // list.
  EXPECT_TRUE(pickerAlbums().empty());
  PhotoLibrary::setAccessRefused(false);
  EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary));
  // Clears the picker's library so later tests start without it.
  ui::ImagePickerController::setLibrary(nullptr);
}

}  // namespace
}  // namespace photolibrary
