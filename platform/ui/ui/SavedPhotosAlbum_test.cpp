#include "ui/SavedPhotosAlbum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fnd-testing/TemporaryHome.h"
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

class SavedPhotosAlbumTest : public ::testing::Test {
 protected:
  qltest::TemporaryHome home_;
};

TEST_F(SavedPhotosAlbumTest, EachSaveIsANewJpegThatDecodesToThePicture) {
  std::filesystem::create_directories(ImagePickerController::photoFolder());
  std::ofstream(ImagePickerController::photoFolder() / "IMG_0001.JPG") << "a picture already there";

  EXPECT_FALSE(savedPhotosAlbumSave(gfx::Image::filled(40, 30, 2, gfx::Color::rgb(255, 0, 0))));
  EXPECT_FALSE(savedPhotosAlbumSave(gfx::Image::filled(8, 8, 1, gfx::Color::rgb(0, 0, 255))));

  EXPECT_EQ(savedPhotosAlbumNames(), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));
  std::ifstream kept(ImagePickerController::photoFolder() / "IMG_0001.JPG");
  std::stringstream text;
  text << kept.rdbuf();
  EXPECT_EQ(text.str(), "a picture already there");
  const auto saved = gfx::Image::decodeFile((ImagePickerController::photoFolder() / "IMG_0002.JPG").string(), 1);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixelWidth(), 40);
  EXPECT_EQ(saved->pixelHeight(), 30);
  const auto red = saved->pixelColor(20, 15);
  EXPECT_GT(red.r, 0.9);
  EXPECT_LT(red.b, 0.1);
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
