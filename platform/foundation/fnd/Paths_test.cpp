/*
 * Tests Paths inside a temporary folder: the folder layout and its creation, owner-only modes
 * under a zero umask, the order of home sources, and marking files excluded from backup.
 */
#include "fnd/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "fnd-testing/TemporaryFolder.h"

namespace fnd {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the highest-ranked environment source, so a value from the shell running the tests
    // cannot decide the default home.
    unsetenv("QUILLOR_HOME");
  }
  qltest::TemporaryFolder folder;
  // Declared after folder, so folder is constructed first and the reference binds to a live path.
  const fs::path& dir = folder.path();
};

TEST_F(PathsTest, FoldersSitUnderTheHomeAndAreCreatedOnFirstUse) {
  Paths::setHome(dir / "home");
  EXPECT_EQ(Paths::home(), dir / "home");
  const std::pair<fs::path, fs::path> cases[] = {
      {Paths::library(), dir / "home/Library"},
      {Paths::preferences(), dir / "home/Library/Preferences"},
      {Paths::caches(), dir / "home/Library/Caches"},
      {Paths::documents(), dir / "home/Documents"},
      {Paths::tmp(), dir / "home/tmp"},
  };
  for (const auto& [actual, expected] : cases) {
    EXPECT_EQ(actual, expected);
    EXPECT_TRUE(fs::is_directory(expected)) << expected;
  }
}

TEST_F(PathsTest, TheHomeTreeIsTheUsersAloneWhateverTheUmask) {
  mode_t previous = ::umask(0);
  Paths::setHome(dir / "home");
  // The folders are fetched while the umask is 0. The umask is restored before any ASSERT can end
  // the test early.
  const fs::path folders[] = {Paths::home(), Paths::library(), Paths::preferences(),
                              Paths::caches(), Paths::documents(), Paths::tmp()};
  ::umask(previous);
  for (const auto& folder : folders) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    // The mask keeps the setuid, setgid and sticky bits too, so the mode must be exactly owner
    // read, write and search.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
}

TEST_F(PathsTest, HomeComesFromTheEnvironmentInOrder) {
  setenv("HOME", (dir / "user").c_str(), 1);
  // Unset so that HOME is the only source for the first expectation. Each later step adds a
  // higher-ranked source.
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Paths::home(), dir / "user/.local/share/quillor");

  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  EXPECT_EQ(Paths::home(), dir / "xdg/quillor");

  setenv("QUILLOR_HOME", (dir / "q").c_str(), 1);
  EXPECT_EQ(Paths::home(), dir / "q");

  Paths::setHome(dir / "explicit");
  EXPECT_EQ(Paths::home(), dir / "explicit");
}

TEST_F(PathsTest, ExcludingFromBackupMarksAnExistingFileOnly) {
  fs::path file = dir / "upload-token";
  EXPECT_TRUE(Paths::excludeFromBackup(file).has_value());

  std::ofstream(file) << "x";
  EXPECT_FALSE(Paths::isExcludedFromBackup(file));
  auto error = Paths::excludeFromBackup(file);
  // On a file system with no user attributes, setxattr fails with ENOTSUP and the test is skipped
  // rather than failed.
  if (error && error->code == ENOTSUP) GTEST_SKIP() << "no user attributes here";
  EXPECT_FALSE(error.has_value()) << error->description;
  EXPECT_TRUE(Paths::isExcludedFromBackup(file));
}

}  // namespace
}  // namespace fnd
