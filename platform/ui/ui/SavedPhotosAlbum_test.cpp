#include "ui/SavedPhotosAlbum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"
#include "fnd-testing/WriteCutShort.h"
#include "fnd/AtomicFile.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "ui/ImagePickerController.h"

namespace ui {
namespace {

// Saves `image` and runs the main loop until the album answers.
fnd::OptionalError savedPhotosAlbumSave(std::shared_ptr<const gfx::Image> image) {
  bool answered = false;
  fnd::OptionalError result;
  SavedPhotosAlbum::writeImage(std::move(image), [&](const fnd::OptionalError& error) {
    answered = true;
    result = error;
  });
  EXPECT_TRUE(fnd::RunLoop::main().runUntil([&] { return answered; }, fnd::Seconds(30)));
  return result;
}

std::vector<std::string> savedPhotosAlbumNames() {
  std::vector<std::string> names;
  for (const auto& file : ImagePickerController::photoFiles()) names.push_back(file.filename().string());
  return names;
}

// A class photo's worth of detail: a JPEG of it is mostly scan, not headers.
std::string savedPhotosAlbumPhoto() {
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t y = 0; y < 48; ++y) {
    for (std::uint32_t x = 0; x < 64; ++x) pixels.push_back(0xff000000u | (x * 37 ^ y * 91) << 8 | (x * y) % 256);
  }
  return gfx::Image::fromPixels(64, 48, 1, std::move(pixels))->encodeJPEG(1.0);
}

class SavedPhotosAlbumTest : public ::testing::Test {
 protected:
  qltest::TemporaryHome home_;
};

TEST_F(SavedPhotosAlbumTest, EachSaveIsANewJpegThatDecodesToThePicture) {
  std::filesystem::create_directories(ImagePickerController::photoFolder());
  const std::string there = gfx::Image::filled(6, 6, 1, gfx::Color::rgb(0, 128, 0))->encodeJPEG(0.5);
  std::ofstream(ImagePickerController::photoFolder() / "IMG_0001.JPG", std::ios::binary) << there;

  EXPECT_FALSE(savedPhotosAlbumSave(gfx::Image::filled(40, 30, 2, gfx::Color::rgb(255, 0, 0))));
  EXPECT_FALSE(savedPhotosAlbumSave(gfx::Image::filled(8, 8, 1, gfx::Color::rgb(0, 0, 255))));

  EXPECT_EQ(savedPhotosAlbumNames(), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));
  std::ifstream kept(ImagePickerController::photoFolder() / "IMG_0001.JPG", std::ios::binary);
  std::stringstream bytes;
  bytes << kept.rdbuf();
  EXPECT_EQ(bytes.str(), there);
  const auto saved = gfx::Image::decodeFile((ImagePickerController::photoFolder() / "IMG_0002.JPG").string(), 1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixelWidth(), 40);
  EXPECT_EQ(saved->pixelHeight(), 30);
  const auto red = saved->pixelColor(20, 15);
  EXPECT_GT(red.r, 0.9);
  EXPECT_LT(red.b, 0.1);
}

// 李静 saves a class photo on a slow disk and quits: the process ends in the middle of the
// write. Nothing in the album has the picture's name, the picker lists nothing, and the next
// save takes the first number as a whole picture. The sweep of a later start takes what the
// cut left.
TEST_F(SavedPhotosAlbumTest, ASaveCutInTheMiddleLeavesNothingTheAlbumListsAndTheNextSaveWorks) {
  const auto folder = ImagePickerController::photoFolder();
  const std::string photo = savedPhotosAlbumPhoto();
  ASSERT_GT(photo.size(), 4096u);
  {
    qltest::WriteCutShort save(photo.size() / 2, [&] {
      std::filesystem::path written;
      (void)SavedPhotosAlbum::writeNewFile(folder, photo, written);
    });
    ASSERT_TRUE(save.isHeld());
    save.cut();
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with("IMG_0001.JPG.tmp-")) << left[0];
  EXPECT_TRUE(savedPhotosAlbumNames().empty());

  EXPECT_FALSE(savedPhotosAlbumSave(gfx::Image::filled(40, 30, 1, gfx::Color::rgb(255, 0, 0))));
  EXPECT_EQ(savedPhotosAlbumNames(), std::vector<std::string>{"IMG_0001.JPG"});
  const auto saved = gfx::Image::decodeFile((folder / "IMG_0001.JPG").string(), 1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixelWidth(), 40);

  EXPECT_EQ(fnd::removeAbandonedTemporaryFiles(folder), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// A picture an earlier build's save left cut short (its top over grey when decoded) is not
// offered, nor is a write's temp file, however whole its bytes.
TEST_F(SavedPhotosAlbumTest, TheAlbumListsNoPictureCutShortAndNoTempFile) {
  const auto folder = ImagePickerController::photoFolder();
  std::filesystem::create_directories(folder);
  const std::string photo = savedPhotosAlbumPhoto();
  std::ofstream(folder / "IMG_0001.JPG", std::ios::binary) << photo.substr(0, photo.size() / 2);
  std::ofstream(folder / "IMG_0002.JPG", std::ios::binary) << photo;
  std::ofstream(folder / "IMG_0003.JPG.tmp-Ab12Cd", std::ios::binary) << photo;

  EXPECT_EQ(savedPhotosAlbumNames(), std::vector<std::string>{"IMG_0002.JPG"});
}

TEST_F(SavedPhotosAlbumTest, AFolderThatCannotBeWrittenAnswersAnErrorAndWritesNothing) {
  // A file where the album's folder should be: nothing can be created under it, whoever runs.
  const auto media = ImagePickerController::photoFolder().parent_path();
  std::filesystem::create_directories(media);
  std::ofstream(ImagePickerController::photoFolder()) << "not a folder";

  const auto error = savedPhotosAlbumSave(gfx::Image::filled(4, 4, 1, gfx::Color::rgb(0, 255, 0)));

  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, "ui.SavedPhotosAlbum");
  EXPECT_EQ(error->code, SavedPhotosAlbum::kErrorNotWritable);
  EXPECT_TRUE(std::filesystem::is_regular_file(ImagePickerController::photoFolder()));
}

TEST_F(SavedPhotosAlbumTest, NoPictureAnswersAnErrorOnALaterTurn) {
  bool answered = false;
  fnd::OptionalError result;
  SavedPhotosAlbum::writeImage(nullptr, [&](const fnd::OptionalError& error) {
    answered = true;
    result = error;
  });
  EXPECT_FALSE(answered);
  fnd::RunLoop::main().runUntilIdle();
  ASSERT_TRUE(answered);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->code, SavedPhotosAlbum::kErrorNoImage);
  EXPECT_FALSE(std::filesystem::exists(ImagePickerController::photoFolder()));
}

}  // namespace
}  // namespace ui
