/*
 * Tests the model's name rules, then its file handling inside a temporary folder. The fixture
 * builds each model with a 2×1 picture of one opaque red pixel and one fully transparent pixel, so
 * a PNG round trip can show that transparency survives. The file tests check several rules. The
 * original is written only once an edit exists, and never over an entry that is already there.
 * cleanup removes only the exact base file. Names whose base would leave the folder are refused
 * with nothing touched.
 */
#include "media/SimImageEditModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryFolder.h"
#include "gfx/Image.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so nested names like "sub/xa.jpg" can be written.
void editModelWriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string editModelReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file as bytes; a missing file reads as an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SimImageEditModelTest, TheFileNameFollowsTheEdits) {
  SimImageEditModel model;
  model.setFileName("abc.jpg");
  // No "-E_" in the name, so type 0.
  EXPECT_EQ(model.editType(), 0);
  // The type is a bit set: 1 for enhance, 2 for crop or rotate; 1 | 2 = 3 appears below as "-E_3".
  model.setEditType(model.editType() | 1);  // "增强"
  EXPECT_EQ(model.fileName(), "abc.jpg-E_1");
  model.setEditType(model.editType() | 2);  // "裁剪"
  EXPECT_EQ(model.fileName(), "abc.jpg-E_3");
  model.setEditType(0);  // "原图"
  EXPECT_EQ(model.fileName(), "abc.jpg");

  SimImageEditModel named;
  named.setFileName("x.png-E_2");
  EXPECT_EQ(named.editType(), 2);
  // Setting the type the name already carries leaves the name as it is.
  named.setEditType(2);
  EXPECT_EQ(named.fileName(), "x.png-E_2");
}

TEST(SimImageEditModelTest, NameFunctions) {
  struct Case {
    std::string name;
    long type;
    std::string base;
  } cases[] = {
      {"a-E_", 0, "a"},
      {"a-E_2-E_1", 2, "a"},
      {"abc.jpg", 0, "abc.jpg"},
      {"abc.jpg-E_3", 3, "abc.jpg"},
      {"p-E_12x", 12, "p"},
      {"p-E_-3", 0, "p"},
      {"p-E_99999999999999999999999", SimImageEditModel::kEditTypeUnknown - 1, "p"},
  };
  // "a-E_" has no digits and gives 0; "a-E_2-E_1" splits at the first suffix into 2 and "a"; the
  // 23 nines saturate one below kEditTypeUnknown.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SimImageEditModel::editTypeForImageName(c.name), c.type);
    EXPECT_EQ(SimImageEditModel::orignalNameForEditName(c.name), c.base);
  }
  EXPECT_EQ(SimImageEditModel::editNameForEditType(3, "abc.jpg"), "abc.jpg-E_3");
  EXPECT_EQ(SimImageEditModel::editNameForEditType(0, "abc.jpg-E_3"), "abc.jpg");
  // An existing suffix is replaced, not appended to.
  EXPECT_EQ(SimImageEditModel::editNameForEditType(1, "abc.jpg-E_3"), "abc.jpg-E_1");
}

class SimImageEditModelFilesTest : public ::testing::Test {
 protected:
  SimImageEditModel modelNamed(const std::string& name, long type) {
    SimImageEditModel model;
    model.setFileDir(folder.path().string());
    model.setFileName(name);
    // ARGB pixels at scale 1: opaque red, then transparent black.
    model.setOrignalImage(gfx::Image::fromPixels(2, 1, 1, std::vector<std::uint32_t>{0xFFFF0000u, 0x00000000u}));
    // Set after the name so that the name picks up the type's suffix.
    model.setEditType(type);
    return model;
  }
  qltest::TemporaryFolder folder;
};

TEST_F(SimImageEditModelFilesTest, KeepsTheOriginalOnceEditedInTheFormatItsNameSays) {
  auto unedited = modelNamed("a.jpg", 0);
  // Type 0 yields neither a write nor an error.
  EXPECT_FALSE(unedited.tryUpdateEditStatus());
  EXPECT_FALSE(fs::exists(folder / "a.jpg"));

  auto jpeg = modelNamed("a.jpg", 1);
  EXPECT_EQ(jpeg.fileName(), "a.jpg-E_1");
  EXPECT_FALSE(jpeg.tryUpdateEditStatus());
  // Every JPEG stream starts with the FF D8 start-of-image marker.
  EXPECT_EQ(editModelReadFile(folder / "a.jpg").substr(0, 2), "\xFF\xD8");

  auto png = modelNamed("b.png", 2);
  EXPECT_FALSE(png.tryUpdateEditStatus());
  auto kept = gfx::Image::decodeFile((folder / "b.png").string(), 1);
  ASSERT_TRUE(kept);
  // The PNG signature has "PNG" in bytes 1 to 3.
  EXPECT_EQ(editModelReadFile(folder / "b.png").substr(1, 3), "PNG");
  EXPECT_EQ(kept->argbPixels()[0], 0xFFFF0000u);
  EXPECT_EQ(kept->argbPixels()[1], 0u);  // transparency kept

  // An entry already under the base name must survive even an edited model.
  editModelWriteFile(folder / "c.jpg", "there already");
  auto present = modelNamed("c.jpg", 3);
  EXPECT_FALSE(present.tryUpdateEditStatus());
  EXPECT_EQ(editModelReadFile(folder / "c.jpg"), "there already");
}

TEST_F(SimImageEditModelFilesTest, CleanupRemovesExactlyTheKeptOriginal) {
  // Decoys: a name ending in "a.jpg", the same name in a subfolder, and the edited name itself.
  for (const char* name : {"a.jpg", "banana.jpg", "sub/xa.jpg", "a.jpg-E_3"}) editModelWriteFile(folder / name, "x");
  // A folder whose name also ends in "a.jpg" must not be touched.
  fs::create_directories(folder / "qa.jpg");
  auto model = modelNamed("a.jpg-E_3", 3);
  EXPECT_FALSE(model.cleanup());
  EXPECT_FALSE(fs::exists(folder / "a.jpg"));
  for (const char* name : {"banana.jpg", "sub/xa.jpg", "a.jpg-E_3", "qa.jpg"}) {
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  }
  // A folder under the base name is not a kept picture.
  fs::create_directories(folder / "d.jpg");
  // A directory under the base name is skipped without an error.
  EXPECT_FALSE(modelNamed("d.jpg", 1).cleanup());
  EXPECT_TRUE(fs::is_directory(folder / "d.jpg"));
}

TEST_F(SimImageEditModelFilesTest, NamesReachingOutOfTheFolderAreRefused) {
  fs::create_directories(folder / "inner");
  editModelWriteFile(folder / "outside.jpg", "keep");
  // Each name is, or reduces to, a refused base; "-E_1" reduces to "".
  for (const char* name : {"", "..", ".", "../outside.jpg", "sub/a.jpg", "-E_1"}) {
    SCOPED_TRACE(name);
    SimImageEditModel model;
    model.setFileDir((folder / "inner").string());
    model.setFileName(name);
    // With a held original and type 1, a write would happen if the base were allowed.
    model.setOrignalImage(gfx::Image::filled(1, 1, 1, gfx::Color::whiteColor()));
    model.setEditType(1);
    // has_value means an error came back.
    EXPECT_TRUE(model.tryUpdateEditStatus().has_value());
    EXPECT_TRUE(model.cleanup().has_value());
  }
  EXPECT_EQ(editModelReadFile(folder / "outside.jpg"), "keep");
  // Nothing was written inside the folder either.
  EXPECT_TRUE(fs::is_empty(folder / "inner"));
  // A direct call with ".." is refused, so neither the folder nor its parent is removed.
  EXPECT_TRUE(SimImageEditModel::deleteImageName("..", (folder / "inner").string()).has_value());
  EXPECT_TRUE(fs::exists(folder / "inner"));
}

}  // namespace
