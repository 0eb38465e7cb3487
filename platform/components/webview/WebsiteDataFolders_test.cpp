/*
 * Tests of WebsiteDataFolders against a temporary home. Each test fills the two roots with
 * folders, each holding a file named "kept", then calls the static constructors or a session's
 * removers. It then checks the serial chosen, the names left under each root, the folder modes,
 * and whether old contents survived.
 */
#include "webview/WebsiteDataFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryHome.h"

namespace webview {
namespace {

// These roots are relative to the temporary home. The path expectations below hold only if the
// code's roots land at exactly these places under it.
const std::filesystem::path kDataRoot = "Library/Caches/WebKit";
const std::filesystem::path kCookiesRoot = "Library/Cookies";

class WebsiteDataFoldersTest : public ::testing::Test {
 protected:
  // Folders of the names under the root, each with a file in it.
  void leave(const std::filesystem::path& root, const std::vector<std::string>& names) {
    for (const auto& name : names) {
      std::filesystem::create_directories(home / root / name);
      // The "kept" file marks a folder's old contents, so a test can tell a surviving session from
      // a freshly made, empty one.
      std::ofstream(home / root / name / "kept") << name;
    }
  }
  std::vector<std::string> namesIn(const std::filesystem::path& root) const {
    std::vector<std::string> names;
    // Sorting is by string, not by number, so expected lists must follow that order:
    // "1000000000000000000" < "18446744073709551616" < "7" < "8".
    for (const auto& entry : std::filesystem::directory_iterator(home / root)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  unsigned modeOf(const std::filesystem::path& folder) const {
    struct stat info{};
    // Only the permission bits are kept. A failed stat yields 0, so a missing folder fails every
    // 0700 check.
    return ::stat(folder.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
  }

  qltest::TemporaryHome home;
};

TEST_F(WebsiteDataFoldersTest, TheHighestSessionOnDiskIsInUseAndTheNextComesAboveIt) {
  struct Case {
    const char* name;
    std::vector<std::string> data;
    std::vector<std::string> cookies;
    std::uint64_t inUse;
  };
  // Only a serial names a session: "012", "x" and a serial too long for one are not.
  const Case cases[] = {
      {"nothing yet", {}, {}, 1},
      {"one", {"4"}, {"4"}, 4},
      {"leftovers below", {"2", "9", "x"}, {"3", "9"}, 9},
      {"cookies ahead", {"2"}, {"6"}, 6},
      {"no serials", {"012", "x", "1234567890123456789"}, {"WebKitCookies.sqlite"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's inUse and makeNext leave folders behind that would otherwise raise the highest
    // serial seen by the next case.
    std::filesystem::remove_all(home / "Library");
    leave(kDataRoot, c.data);
    leave(kCookiesRoot, c.cookies);
    const auto inUse = WebsiteDataFolders::inUse();
    EXPECT_EQ(inUse.serial, c.inUse);
    EXPECT_EQ(inUse.data, home / kDataRoot / std::to_string(c.inUse));
    EXPECT_EQ(inUse.cookies, home / kCookiesRoot / std::to_string(c.inUse));
    for (const auto& folder : {inUse.data, inUse.cookies, home / kDataRoot, home / kCookiesRoot}) {
      // The roots are checked too, since made() passes each root through privateFolder as well as
      // each session folder.
      EXPECT_EQ(modeOf(folder), 0700u) << folder;
    }
    // What was there of the session stays.
    if (std::count(c.data.begin(), c.data.end(), std::to_string(c.inUse))) {
      EXPECT_TRUE(std::filesystem::exists(inUse.data / "kept"));
    }
    const auto next = WebsiteDataFolders::makeNext();
    // The highest serial is taken over both roots together. In "cookies ahead", data holds 2 and
    // cookies holds 6, so 6 is in use and 7 comes next.
    EXPECT_EQ(next.serial, c.inUse + 1);
    EXPECT_EQ(WebsiteDataFolders::inUse().serial, c.inUse + 1);
    EXPECT_EQ(modeOf(next.data), 0700u);
    EXPECT_EQ(modeOf(next.cookies), 0700u);
  }
}

// Whatever names are on disk, the session made next is the one in use after it: past the
// last serial the count starts again, above nothing left.
TEST_F(WebsiteDataFoldersTest, EverySessionMadeIsTheOneInUseUpToTheLastSerialAndPastIt) {
  struct Case {
    const char* name;
    std::vector<std::string> onDisk;  // under both roots
    std::uint64_t inUse;
    std::uint64_t next;
    std::vector<std::string> left;  // under each root, after the next is made
  };
  // "999999999999999999" equals kLastSerial, so every folder is wiped and the count restarts at 1.
  // In "past the last", names above it, or too big for 64 bits, read as 0, so they stay and 7
  // leads to 8.
  const Case cases[] = {
      {"below the last", {"7", "999999999999999998"}, 999999999999999998u, 999999999999999999u,
       {"7", "999999999999999998", "999999999999999999"}},
      {"the last", {"7", "999999999999999999"}, 999999999999999999u, 1, {"1"}},
      {"the last and the first", {"1", "999999999999999999"}, 999999999999999999u, 1, {"1"}},
      {"past the last", {"7", "1000000000000000000", "18446744073709551616"}, 7, 8,
       {"1000000000000000000", "18446744073709551616", "7", "8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(home / "Library");
    leave(kDataRoot, c.onDisk);
    leave(kCookiesRoot, c.onDisk);
    EXPECT_EQ(WebsiteDataFolders::inUse().serial, c.inUse);
    const auto next = WebsiteDataFolders::makeNext();
    EXPECT_EQ(next.serial, c.next);
    EXPECT_EQ(WebsiteDataFolders::inUse().serial, c.next);
    EXPECT_EQ(namesIn(kDataRoot), c.left);
    EXPECT_EQ(namesIn(kCookiesRoot), c.left);
    // The new session holds nothing of an ended one of the same name.
    EXPECT_FALSE(std::filesystem::exists(next.data / "kept"));
    EXPECT_FALSE(std::filesystem::exists(next.cookies / "kept"));
  }
}

TEST_F(WebsiteDataFoldersTest, StartingOverLeavesOneEmptySessionAboveEveryOther) {
  leave(kDataRoot, {"3", "7", "x"});
  leave(kCookiesRoot, {"7", "WebKitCookies.sqlite"});
  // The highest serial is 7, so startOver makes 8 and then removes 3, 7, "x" and the non-serial
  // cookie folder.
  WebsiteDataFolders::startOver();
  EXPECT_EQ(namesIn(kDataRoot), std::vector<std::string>{"8"});
  EXPECT_EQ(namesIn(kCookiesRoot), std::vector<std::string>{"8"});
  EXPECT_TRUE(std::filesystem::is_empty(home / kDataRoot / "8"));
  EXPECT_TRUE(std::filesystem::is_empty(home / kCookiesRoot / "8"));
}

TEST_F(WebsiteDataFoldersTest, ASessionRemovesItsOwnFoldersOrEveryOther) {
  leave(kDataRoot, {"3", "4", "x"});
  leave(kCookiesRoot, {"3", "4"});
  const auto four = WebsiteDataFolders::inUse();
  four.removeOthers();
  EXPECT_EQ(namesIn(kDataRoot), std::vector<std::string>{"4"});
  EXPECT_EQ(namesIn(kCookiesRoot), std::vector<std::string>{"4"});
  EXPECT_TRUE(std::filesystem::exists(four.data / "kept"));
  // remove deletes only this session's two folders; since removeOthers already cleared everything
  // else, both roots end empty.
  four.remove();
  EXPECT_EQ(namesIn(kDataRoot), std::vector<std::string>{});
  EXPECT_EQ(namesIn(kCookiesRoot), std::vector<std::string>{});
}

}  // namespace
}  // namespace webview
