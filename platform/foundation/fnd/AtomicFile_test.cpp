#include "fnd/AtomicFile.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fnd-testing/TemporaryFolder.h"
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
