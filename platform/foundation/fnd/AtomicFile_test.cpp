#include "fnd/AtomicFile.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd-testing/WriteCutShort.h"
#include "fnd/Clock.h"
#include "fnd/Log.h"

namespace fnd {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  // A test may have taken the folder's permissions away; the folder is removed after this.
  void TearDown() override { fs::permissions(dir, fs::perms::owner_all); }

  static std::string contentsOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The error code of reading `file` as a user without privileges (0: it read). Root reads
  // every file, so as root the read is made by a child that drops to nobody first; the
  // folder then lets others through, so only the file's own permissions can refuse.
  int unprivilegedReadError() {
    if (::geteuid() != 0) {
      JsonObjectFile read = readJsonObjectFile(file);
      return read.error ? read.error->code : 0;
    }
    fs::permissions(dir, fs::perms::others_exec, fs::perm_options::add);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(255);
      JsonObjectFile read = readJsonObjectFile(file);
      _exit(read.error ? read.error->code : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  qltest::TemporaryFolder folder;
  const fs::path& dir = folder.path();
  const fs::path file = dir / "store.json";
};

// Two processes on one home: each write has its own temp file, so neither loses a write nor
// lets a reader see an empty or partial file.
TEST_F(AtomicFileTest, TwoProcessesWritingOneFileNeverShowAPartialFile) {
  ASSERT_FALSE(writeFileAtomically(file, R"({"writer":"none"})", 0600));
  const std::string big(20000, 'x');
  pid_t child = fork();
  ASSERT_GE(child, 0);
  int failures = 0;
  for (int i = 0; i < 300; ++i) {
    Json value = {{"writer", child == 0 ? "child" : "parent"}, {"i", i}, {"pad", big}};
    if (writeFileAtomically(file, value.dump(), 0600)) ++failures;
    JsonObjectFile read = readJsonObjectFile(file);
    if (read.error || !read.values.contains("writer")) ++failures;
  }
  if (child == 0) _exit(failures == 0 ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(failures, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  JsonObjectFile last = readJsonObjectFile(file);
  ASSERT_FALSE(last.error);
  EXPECT_EQ(last.values["i"], 299);
  // No temp file is left behind.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir)) entries += entry.path() != file;
  EXPECT_EQ(entries, 0);
}

TEST_F(AtomicFileTest, ReadingTable) {
  struct Case {
    const char* name;
    std::string contents;  // empty: nothing written
    bool error;
    Json values;
  };
  const Case cases[] = {
      {"missing", "", false, Json::object()},
      {"object", R"({"a":1})", false, Json{{"a", 1}}},
      {"truncated", R"({"a":)", true, Json::object()},
      {"not an object", "[1,2]", true, Json::object()},
      {"bad UTF-8", "{\"a\":\"\xff\"}", true, Json::object()},
      {"nested too deep", std::string(30000, '[') + std::string(30000, ']'), true, Json::object()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    if (!c.contents.empty()) std::ofstream(file) << c.contents;
    JsonObjectFile read = readJsonObjectFile(file);
    EXPECT_EQ(read.error.has_value(), c.error);
    EXPECT_EQ(read.values, c.values);
  }
}

TEST_F(AtomicFileTest, AFolderOrUnreadableFileIsAnErrorNotAnException) {
  fs::create_directory(file);
  JsonObjectFile read = readJsonObjectFile(file);
  ASSERT_TRUE(read.error);
  EXPECT_EQ(read.error->code, EISDIR);
  fs::remove(file);

  std::ofstream(file) << "{}";
  fs::permissions(file, fs::perms::none);
  EXPECT_EQ(unprivilegedReadError(), EACCES);
}

TEST_F(AtomicFileTest, AnUnreadableStoreIsMovedAsideAndLogged) {
  useManualClock(1767225600.0);
  std::ofstream(file) << R"({"token": "cut sh)";
  LogCapture capture;
  EXPECT_EQ(loadJsonStore(file, "Store"), Json::object());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(contentsOf(dir / "store.json.corrupt-1767225600"), R"({"token": "cut sh)");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0],
            "Store: ignoring unreadable store.json (" + file.string() +
                " does not hold a JSON object in UTF-8); moved it aside as "
                "store.json.corrupt-1767225600");
}

// A store broken again within the same second: each copy set aside is kept.
TEST_F(AtomicFileTest, StoresMovedAsideInOneSecondKeepEveryCopy) {
  useManualClock(1767225600.0);
  const char* broken[] = {R"({"token": "cut sh)", "[1, 2]", "not JSON"};
  LogCapture capture;
  for (const char* text : broken) {
    std::ofstream(file) << text;
    EXPECT_EQ(loadJsonStore(file, "Store"), Json::object());
  }
  EXPECT_FALSE(fs::exists(file));
  const char* names[] = {"store.json.corrupt-1767225600", "store.json.corrupt-1767225600-2",
                         "store.json.corrupt-1767225600-3"};
  ASSERT_EQ(capture.lines().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(contentsOf(dir / names[i]), broken[i]);
    EXPECT_TRUE(capture.lines()[i].ends_with(std::string("; moved it aside as ") + names[i])) << capture.lines()[i];
  }
}

// A file system that cannot rename without replacing, as renameat2 reports it.
template <int kCode>
int renameRefusedWith(const char*, const char*) {
  errno = kCode;
  return -1;
}

// NFS and SMB homes refuse the rename with EINVAL, old kernels with ENOSYS: the file is still
// set aside, and still never over an earlier copy.
TEST_F(AtomicFileTest, WhereRenamingWithoutReplacingIsRefusedTheFileIsStillMovedAside) {
  useManualClock(1767225600.0);
  const std::pair<const char*, RenameWithoutReplacing> refusals[] = {
      {"EINVAL", renameRefusedWith<EINVAL>}, {"ENOSYS", renameRefusedWith<ENOSYS>}};
  for (const auto& [name, refused] : refusals) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(file) << "first";
    EXPECT_EQ(moveFileAside(file, refused), "moved it aside as store.json.corrupt-1767225600");
    std::ofstream(file) << "second";
    EXPECT_EQ(moveFileAside(file, refused), "moved it aside as store.json.corrupt-1767225600-2");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(contentsOf(dir / "store.json.corrupt-1767225600"), "first");
    EXPECT_EQ(contentsOf(dir / "store.json.corrupt-1767225600-2"), "second");
  }
  // Any other refusal is told, and the file left where it is.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(file) << "third";
  EXPECT_EQ(moveFileAside(file, renameRefusedWith<EACCES>), "cannot move it aside: Permission denied");
  EXPECT_EQ(contentsOf(file), "third");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A file that must be new takes its name whole or not at all, and never over one there, also
// where renaming without replacing is refused and the file is linked instead.
TEST_F(AtomicFileTest, ANewFileNeverReplacesOneThere) {
  const std::pair<const char*, RenameWithoutReplacing> renames[] = {
      {"renamed", renameWithoutReplacing}, {"linked", renameRefusedWith<EINVAL>}};
  for (const auto& [name, rename] : renames) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_FALSE(writeNewFileAtomically(file, "first", 0600, rename));
    const auto error = writeNewFileAtomically(file, "second", 0600, rename);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, EEXIST);
    EXPECT_EQ(contentsOf(file), "first");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Neither temp file nor second name is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
}

// A write held in the middle (its process stopped there) keeps its temp file from the sweep;
// once its process has ended, the temp file is a cut write's and the next sweep takes it. The
// file itself stays as it was throughout.
TEST_F(AtomicFileTest, TheSweepTakesTheTempFileOfACutWriteOnlyOnceItsProcessEnded) {
  for (const bool isNew : {false, true}) {
    SCOPED_TRACE(isNew ? "a new file" : "a replaced file");
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!isNew) ASSERT_FALSE(writeFileAtomically(file, "before", 0600));
    qltest::WriteCutShort write(4096, [&] {
      const std::string bytes(8192, 'x');
      (void)(isNew ? writeNewFileAtomically(file, bytes) : writeFileAtomically(file, bytes));
    });
    ASSERT_TRUE(write.isHeld());
    std::vector<fs::path> temps;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path() != file) temps.push_back(entry.path());
    }
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(fs::file_size(temps[0]), 4096u);

    EXPECT_EQ(removeAbandonedTemporaryFiles(dir), 0u);
    EXPECT_TRUE(fs::exists(temps[0]));
    write.cut();
    EXPECT_EQ(removeAbandonedTemporaryFiles(dir), 1u);
    EXPECT_FALSE(fs::exists(temps[0]));
    if (isNew) {
      EXPECT_FALSE(fs::exists(file));
    } else {
      EXPECT_EQ(contentsOf(file), "before");
    }
  }
}

// Only a write's temp file, under the folder at any depth, is taken: a file of another name,
// a folder or a link with a temp file's name stays.
TEST_F(AtomicFileTest, TheSweepTakesOnlyTempFilesOfWrites) {
  fs::create_directories(dir / "deeper");
  const fs::path cut[] = {dir / "store.json.tmp-Ab12Cd", dir / "deeper" / "IMG_0001.JPG.tmp-zZ09yY"};
  for (const auto& path : cut) std::ofstream(path) << "half";
  const char* const kept[] = {"store.json",        "store.json.tmp",       "store.json.tmp-12345",
                              "store.json.tmp-1234567", "store.json.tmp-12_456", ".tmp-Ab12Cd"};
  for (const char* name : kept) std::ofstream(dir / name) << "kept";
  fs::create_directory(dir / "folder.tmp-AbCdEf");
  fs::create_symlink(dir / "store.json", dir / "link.tmp-AbCdEf");

  EXPECT_EQ(removeAbandonedTemporaryFiles(dir), 2u);
  for (const auto& path : cut) EXPECT_FALSE(fs::exists(path)) << path;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / "folder.tmp-AbCdEf"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.tmp-AbCdEf"));
  EXPECT_EQ(removeAbandonedTemporaryFiles(dir / "missing"), 0u);
}

TEST_F(AtomicFileTest, ShrinkingInPlaceNeedsNoNewFile) {
  ASSERT_FALSE(writeFileAtomically(file, R"({"a":"1","token":"secret"})", 0600));
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);  // no new entries
  if (::geteuid() != 0) EXPECT_TRUE(writeFileAtomically(file, R"({"a":"1"})", 0600));
  EXPECT_FALSE(shrinkFileInPlace(file, R"({"a":"1"})"));
  EXPECT_EQ(contentsOf(file), R"({"a":"1"})");
  auto error = shrinkFileInPlace(file, R"({"a":"1","b":"longer"})");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, EFBIG);
  EXPECT_EQ(contentsOf(file), R"({"a":"1"})");
}

TEST_F(AtomicFileTest, TheWriteFaultHookFailsWritesLikeAFullDisk) {
  setAtomicWriteFaultForTesting([](const fs::path& path) -> OptionalError {
    return Error{kAtomicFileErrorDomain, ENOSPC, "no space for " + path.filename().string(),
                 Json::object()};
  });
  auto error = writeFileAtomically(file, "{}", 0600);
  setAtomicWriteFaultForTesting(nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, ENOSPC);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(writeFileAtomically(file, "{}", 0600));
}

}  // namespace
}  // namespace fnd
