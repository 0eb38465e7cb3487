#include "fnd-testing/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "fnd-testing/TemporaryHome.h"
#include "fnd/Paths.h"

namespace qltest {
namespace {

// Where this test's folders go in this process: the name of the first, and of later ones
// with "-2" and on.
std::string folderBase(const std::string& test) {
  return (std::filesystem::temp_directory_path() / "quillor-tests" /
          ("TemporaryFolderTest." + test + "-" + std::to_string(::getpid())))
      .string();
}

bool startsWith(const std::filesystem::path& path, const std::string& prefix) {
  return path.string().rfind(prefix, 0) == 0;
}

TEST(TemporaryFolderTest, IsFreshPerTestAndGoesWithEverythingInIt) {
  std::filesystem::path kept;
  {
    TemporaryFolder folder;
    kept = folder.path();
    EXPECT_TRUE(startsWith(kept, folderBase("IsFreshPerTestAndGoesWithEverythingInIt"))) << kept;
    EXPECT_TRUE(std::filesystem::is_empty(kept));
    std::filesystem::create_directories(folder / "a" / "b");
    std::ofstream(folder / "a" / "b" / "c.txt") << "x";
  }
  EXPECT_FALSE(std::filesystem::exists(kept));
}

// Also after the first is gone: a store of the process may still hold what it read there.
TEST(TemporaryFolderTest, NoFolderNameComesTwiceInOneProcess) {
  const std::string base = folderBase("NoFolderNameComesTwiceInOneProcess");
  TemporaryFolder first;
  std::ofstream(first / "kept.txt") << "x";
  std::filesystem::path second;
  std::filesystem::path third;
  {
    TemporaryFolder secondFolder;
    TemporaryFolder thirdFolder;
    second = secondFolder.path();
    third = thirdFolder.path();
  }
  EXPECT_TRUE(std::filesystem::exists(first / "kept.txt"));
  TemporaryFolder again;
  if (first.path() == base) {
    // The test's first round in this process.
    EXPECT_EQ(second, base + "-2");
    EXPECT_EQ(third, base + "-3");
    EXPECT_EQ(again.path(), base + "-4");
  }
  const std::set<std::filesystem::path> names = {first.path(), second, third, again.path()};
  EXPECT_EQ(names.size(), 4u);
  for (const auto& name : names) EXPECT_TRUE(startsWith(name, base)) << name;
}

TEST(TemporaryHomeTest, IsTheAppsHomeWhileItLives) {
  TemporaryHome home;
  EXPECT_EQ(fnd::Paths::home(), home.path());
  EXPECT_EQ(fnd::Paths::preferences(), home / "Library" / "Preferences");
}

}  // namespace
}  // namespace qltest
