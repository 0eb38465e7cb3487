/*
 * Runs SecureStore against real files in a temporary folder. The tests cover the 0600 mode under a
 * wide-open umask, persistence across instances, removal, failed writes, and a shared store that
 * follows Paths::setHome. They also cover a folder blocking the file's path and removal while a
 * disk-full fault is injected into the atomic writer. Most tests reopen a fresh store on the same
 * path, so they check what reached the disk and not only what is in memory.
 */
#include "fnd/SecureStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/AtomicFile.h"
#include "fnd/Clock.h"
#include "fnd/Log.h"
#include "fnd/Paths.h"

namespace fnd {
namespace {

namespace fs = std::filesystem;

class SecureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir / "secure-store.json";
  }

  static mode_t modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so the
    // result compares directly with 0600.
    return st.st_mode & 07777;
  }

  qltest::TemporaryFolder folder;
  const fs::path& dir = folder.path();
  fs::path file;
};

TEST_F(SecureStoreTest, ValuesPersistInAFileOnlyTheUserCanRead) {
  // Under umask 0 a file created with a default mode would come out readable by all; the store
  // must still end at 0600. The old umask is restored right after, so later tests keep the
  // process's own.
  mode_t previous = ::umask(0);  // the most permissive umask must not widen the file
  {
    SecureStore store(file);
    EXPECT_TRUE(store.set("token", "abc123"));
  }
  ::umask(previous);
  EXPECT_EQ(modeOf(file), 0600u);
  SecureStore reopened(file);
  EXPECT_EQ(reopened.get("token"), "abc123");
  EXPECT_EQ(reopened.get("other"), std::nullopt);
}

TEST_F(SecureStoreTest, RemoveDeletesFromDisk) {
  SecureStore store(file);
  EXPECT_TRUE(store.set("token", "abc"));
  EXPECT_TRUE(store.set("keep", "1"));
  EXPECT_TRUE(store.remove("token"));
  EXPECT_TRUE(store.remove("never-set"));
  SecureStore reopened(file);
  EXPECT_EQ(reopened.get("token"), std::nullopt);
  EXPECT_EQ(reopened.get("keep"), "1");
  EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(SecureStoreTest, AWorldReadableStaleTempFileIsNotReused) {
  fs::path temp = file;
  temp += ".tmp";
  std::ofstream(temp) << "junk";
  // A leftover temp file open to everyone must not become the store; the test expects it gone
  // afterwards and the store at 0600.
  fs::permissions(temp, fs::perms::all);
  SecureStore store(file);
  EXPECT_TRUE(store.set("token", "abc"));
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(SecureStoreTest, FailedWriteKeepsThePreviousValue) {
  // The parent folder does not exist, so the atomic write fails and set must leave the map as it
  // was.
  SecureStore store(dir / "no-such-folder" / "s.json");
  EXPECT_FALSE(store.set("token", "abc"));
  EXPECT_EQ(store.get("token"), std::nullopt);
}

TEST_F(SecureStoreTest, SharedLivesInLibraryNotPreferences) {
  Paths::setHome(dir / "home");
  auto& store = SecureStore::shared();
  EXPECT_EQ(store.file().parent_path(), Paths::library());
  EXPECT_TRUE(store.set("token", "t"));
  EXPECT_EQ(modeOf(store.file()), 0600u);
}

// A test process sets a home for each test: the shared store keeps the current home's
// secrets, and a home it comes back to is read again from its file.
TEST_F(SecureStoreTest, SharedFollowsANewHome) {
  Paths::setHome(dir / "first");
  auto& store = SecureStore::shared();
  EXPECT_TRUE(store.set("token", "t-1"));
  Paths::setHome(dir / "second");
  // The expected path shows that the store's file lies in the new home's Library folder.
  EXPECT_EQ(store.file(), dir / "second/Library/secure-store.json");
  EXPECT_EQ(store.get("token"), std::nullopt);
  EXPECT_TRUE(store.set("token", "t-2"));
  Paths::setHome(dir / "first");
  EXPECT_EQ(store.get("token"), "t-1");
  // A separate instance on the second home's file shows that its secret really reached that file.
  EXPECT_EQ(SecureStore(dir / "second/Library/secure-store.json").get("token"), "t-2");
}

TEST_F(SecureStoreTest, AFolderWhereTheFileShouldBeIsMovedAsideNotThrown) {
  // The manual clock's seconds become the suffix of the moved-aside name checked below.
  useManualClock(1767225600.0);
  fs::create_directory(file);
  LogCapture capture;
  SecureStore store(file);
  EXPECT_EQ(store.get("token"), std::nullopt);
  EXPECT_TRUE(fs::is_directory(dir / "secure-store.json.corrupt-1767225600"));
  EXPECT_TRUE(store.set("token", "t"));
  EXPECT_EQ(SecureStore(file).get("token"), "t");
}

TEST_F(SecureStoreTest, RemovalNeedsNoFreeSpace) {
  SecureStore store(file);
  ASSERT_TRUE(store.set("token", "abc"));
  ASSERT_TRUE(store.set("other", "1"));
  // From here every atomic write fails with ENOSPC, as it would on a full disk.
  setAtomicWriteFaultForTesting([](const fs::path&) -> OptionalError {
    return Error{kAtomicFileErrorDomain, ENOSPC, "no space", Json::object()};
  });
  LogCapture capture;
  EXPECT_FALSE(store.set("new", "x"));
  // Two keys down to one: the rewrite fails, so the shorter text is written over the file in
  // place.
  EXPECT_TRUE(store.remove("token"));  // shrunk in place
  EXPECT_EQ(SecureStore(file).get("token"), std::nullopt);
  EXPECT_EQ(SecureStore(file).get("other"), "1");
  EXPECT_TRUE(store.remove("other"));  // the last secret: the file goes
  // The fault hook is process-wide, so it is cleared before the test ends and later tests write
  // normally.
  setAtomicWriteFaultForTesting(nullptr);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace fnd
