#include "fnd-testing/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Paths.h"

namespace qltest {
namespace {

TEST(TemporaryFolderTest, IsFreshPerTestAndGoesWithEverythingInIt) {
  std::filesystem::path kept;
  {
    TemporaryFolder folder;
    kept = folder.path();
    EXPECT_EQ(kept, std::filesystem::temp_directory_path() / "quillor-tests" /
                        ("TemporaryFolderTest.IsFreshPerTestAndGoesWithEverythingInIt-" +
                         std::to_string(::getpid())));
    EXPECT_TRUE(std::filesystem::is_empty(kept));
    std::filesystem::create_directories(folder / "a" / "b");
    std::ofstream(folder / "a" / "b" / "c.txt") << "x";
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(TemporaryFolderTest, ASecondFolderWhileTheFirstLivesIsAnotherOne) {
  const std::string base = (std::filesystem::temp_directory_path() / "quillor-tests" /
                            ("TemporaryFolderTest.ASecondFolderWhileTheFirstLivesIsAnotherOne-" +
                             std::to_string(::getpid())))
                               .string();
  TemporaryFolder first;
  std::ofstream(first / "kept.txt") << "x";
  {
    TemporaryFolder second;
    EXPECT_EQ(second.path(), base + "-2");
    TemporaryFolder third;
    EXPECT_EQ(third.path(), base + "-3");
  }
  EXPECT_EQ(first.path(), base);
  EXPECT_TRUE(std::filesystem::exists(first / "kept.txt"));
  TemporaryFolder again;
  EXPECT_EQ(again.path(), base + "-2");
}

TEST(TemporaryHomeTest, IsTheAppsHomeWhileItLives) {
  TemporaryHome home;
  EXPECT_EQ(fnd::Paths::home(), home.path());
  EXPECT_EQ(fnd::Paths::preferences(), home / "Library" / "Preferences");
}

}  // namespace
}  // namespace qltest
