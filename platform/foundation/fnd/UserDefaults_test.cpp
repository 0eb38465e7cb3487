/*
 * Tests of UserDefaults against real files in a fresh temporary folder for each test. Most tests
 * write through one instance and read through a second instance on the same path, so only what
 * reached the disk counts. The hostile fixture sets a manual clock, which makes the name of a
 * corrupt file's aside copy predictable. It also clears any injected atomic-write fault after each
 * test, so a failing writer cannot leak into the next test. LogCapture checks both that failures
 * are logged and how many lines refused input produces.
 */
#include "fnd/UserDefaults.h"

#include <gtest/gtest.h>

#include <iterator>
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

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed file name lets the hostile tests predict the aside name built from it.
    file = dir / "com.example.json";
  }

  qltest::TemporaryFolder folder;
  // This reference is declared after folder and members initialise in order, so it binds to a
  // folder that already exists.
  const fs::path& dir = folder.path();
  fs::path file;
};

TEST_F(UserDefaultsTest, ValuesSurviveIntoANewInstance) {
  {
    UserDefaults defaults(file);
    // The braced list becomes a JSON object, so a nested value round-trips through the file.
    defaults.set("com.orvane.user", {{"userID", "42"}, {"headPhoto", "http://x/a.png"}});
    defaults.set("QLShowVersionGuide", "2.3.0");
    defaults.set("count", 3);
    defaults.set("gone", true);
    // Set and then removed within the same instance: the later read shows that the removal reached
    // the disk, not just memory.
    defaults.remove("gone");
  }
  UserDefaults reopened(file);
  EXPECT_EQ(reopened.object("com.orvane.user")["headPhoto"], "http://x/a.png");
  EXPECT_EQ(reopened.string("QLShowVersionGuide"), "2.3.0");
  EXPECT_EQ(reopened.integer("count"), 3);
  EXPECT_TRUE(reopened.object("gone").is_null());
  EXPECT_TRUE(reopened.object("never").is_null());
}

TEST_F(UserDefaultsTest, SettingNullRemovesTheKey) {
  UserDefaults defaults(file);
  defaults.set("k", "v");
  defaults.set("k", nullptr);
  EXPECT_TRUE(UserDefaults(file).object("k").is_null());
}

TEST_F(UserDefaultsTest, EveryChangeIsOnDiskAtOnce) {
  UserDefaults defaults(file);
  defaults.set("a", 1);
  // No synchronize(), no destruction: a crash right now must keep the value.
  EXPECT_EQ(UserDefaults(file).integer("a"), 1);
  defaults.remove("a");
  EXPECT_TRUE(UserDefaults(file).object("a").is_null());
}

TEST_F(UserDefaultsTest, AStaleTempFileFromACrashChangesNothing) {
  UserDefaults(file).set("kept", "yes");
  fs::path temp = file;
  temp += ".tmp";
  // The leftover temporary file is ignored on load, and the next write replaces it, which is why
  // it is gone afterwards.
  std::ofstream(temp) << "{\"kept\": \"half-writ";  // a write cut short

  UserDefaults afterCrash(file);
  EXPECT_EQ(afterCrash.string("kept"), "yes");
  afterCrash.set("more", 2);
  UserDefaults again(file);
  EXPECT_EQ(again.string("kept"), "yes");
  EXPECT_EQ(again.integer("more"), 2);
  EXPECT_FALSE(fs::exists(temp));
}

TEST_F(UserDefaultsTest, UnreadableFileStartsEmptyAndIsLogged) {
  std::ofstream(file) << "not json";
  LogCapture capture;
  UserDefaults defaults(file);
  EXPECT_TRUE(defaults.object("x").is_null());
  // Exactly one line: an unreadable file is reported once at load, not again on each read.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("unreadable"), std::string::npos);
}

TEST_F(UserDefaultsTest, FailedWriteKeepsTheValueAndSynchronizeRetries) {
  // The parent folder does not exist, so every write fails until it is created, while the value
  // stays readable from memory.
  fs::path nested = dir / "missing-folder" / "d.json";
  LogCapture capture;
  UserDefaults defaults(nested);
  defaults.set("k", "v");
  EXPECT_EQ(defaults.string("k"), "v");
  EXPECT_FALSE(defaults.synchronize());
  EXPECT_FALSE(capture.lines().empty());

  fs::create_directories(nested.parent_path());
  // This retry happens because the failed write left dirty_ set.
  EXPECT_TRUE(defaults.synchronize());
  EXPECT_EQ(UserDefaults(nested).string("k"), "v");
}

TEST_F(UserDefaultsTest, RefusesTextThatIsNotUtf8) {
  LogCapture capture;
  UserDefaults defaults(file);
  defaults.set("good", "好");
  defaults.set("bad", std::string("\xff\xfe"));
  EXPECT_TRUE(defaults.object("bad").is_null());
  EXPECT_EQ(UserDefaults(file).string("good"), "好");
  // Only the refused value logs; "good" was written before it and reads back from disk.
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(UserDefaultsTest, TypedReadsConvertLikeThePhone) {
  UserDefaults defaults(file);
  defaults.set("int", 12);
  defaults.set("float", 2.5);
  defaults.set("numText", "34abc");
  defaults.set("yes", "YES");
  defaults.set("trueText", "true");
  defaults.set("word", "hello");
  defaults.set("flag", true);
  defaults.set("list", Json::array({1}));

  struct Case {
    const char* key;
    std::optional<std::string> text;
    long long integer;
    bool boolean;
    double number;
  };
  // "float" shows integer() truncating 2.5 to 2. "YES" reads as 0 as a number but true as a
  // boolean. A boolean has no string form, and an array converts to nothing.
  const Case cases[] = {
      {"int", "12", 12, true, 12},
      {"float", "2.5", 2, true, 2.5},
      {"numText", "34abc", 34, true, 34},
      {"yes", "YES", 0, true, 0},
      {"trueText", "true", 0, true, 0},
      {"word", "hello", 0, false, 0},
      {"flag", std::nullopt, 1, true, 1},
      {"list", std::nullopt, 0, false, 0},
      {"absent", std::nullopt, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(defaults.string(c.key), c.text);
    EXPECT_EQ(defaults.integer(c.key), c.integer);
    EXPECT_EQ(defaults.boolean(c.key), c.boolean);
    EXPECT_DOUBLE_EQ(defaults.doubleValue(c.key), c.number);
  }
}

TEST_F(UserDefaultsTest, StandardLivesInPreferencesNamedAfterTheBundle) {
  // standard() is one object for the whole process, so setting the home first is what puts its
  // file in this test's folder.
  Paths::setHome(dir / "home");
  auto& defaults = UserDefaults::standard();
  EXPECT_EQ(defaults.file(), Paths::preferences() / "com.orvane.quillor.parent.json");
  defaults.set("com.orvane.configStorage", {{"isDisplayLearningCenter", true}});
  EXPECT_TRUE(UserDefaults(defaults.file()).object("com.orvane.configStorage").is_object());
}

// A test process sets a home for each test: the standard store reads and writes the current
// home's file, and a home it comes back to is read again from its file.
TEST_F(UserDefaultsTest, StandardFollowsANewHome) {
  Paths::setHome(dir / "first");
  auto& defaults = UserDefaults::standard();
  defaults.set("QLShowVersionGuide", "2.3.0.2301");
  // No synchronize() before the move: set() has already written to the first home's file.
  Paths::setHome(dir / "second");
  EXPECT_EQ(defaults.file(), dir / "second/Library/Preferences/com.orvane.quillor.parent.json");
  // The second home has no file yet, so the store starts empty there.
  EXPECT_EQ(defaults.string("QLShowVersionGuide"), std::nullopt);
  defaults.set("QLShowVersionGuide", "2.4.0");
  Paths::setHome(dir / "first");
  // Coming back re-reads the first file instead of keeping the second home's values in memory.
  EXPECT_EQ(defaults.string("QLShowVersionGuide"), "2.3.0.2301");
  EXPECT_EQ(UserDefaults(dir / "second/Library/Preferences/com.orvane.quillor.parent.json")
                .string("QLShowVersionGuide"),
            "2.4.0");
}

}  // namespace
}  // namespace fnd

namespace fnd {
namespace {

class UserDefaultsHostileTest : public UserDefaultsTest {
 protected:
  void SetUp() override {
    UserDefaultsTest::SetUp();
    // A manual clock gives the aside copy the same suffix on every run.
    useManualClock(1767225600.0);
  }
  void TearDown() override {
    // Cleared here so that a fault installed by one test cannot make writes fail in the next.
    setAtomicWriteFaultForTesting(nullptr);
    UserDefaultsTest::TearDown();
  }
};

TEST_F(UserDefaultsHostileTest, AFolderWhereTheFileShouldBeStartsEmptyAndIsMovedAside) {
  fs::create_directory(file);
  LogCapture capture;
  UserDefaults defaults(file);
  EXPECT_TRUE(defaults.object("x").is_null());
  // A folder at the file's path cannot be read, so it is renamed with the clock suffix and a file
  // is then written in its place.
  EXPECT_TRUE(fs::is_directory(dir / "com.example.json.corrupt-1767225600"));
  defaults.set("x", 1);
  EXPECT_EQ(UserDefaults(file).integer("x"), 1);
}

TEST_F(UserDefaultsHostileTest, ACorruptFileIsKeptAsideBeforeTheNextWrite) {
  std::ofstream(file) << "{\"keep\": \"\xff\"}";  // bad UTF-8
  LogCapture capture;
  UserDefaults defaults(file);
  defaults.set("new", 1);
  std::ifstream aside(dir / "com.example.json.corrupt-1767225600");
  std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
  // The corrupt bytes are kept unchanged in the aside copy before the first write replaces the
  // file, and a single log line names that copy.
  EXPECT_EQ(kept, "{\"keep\": \"\xff\"}");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find("moved it aside as com.example.json.corrupt-1767225600"),
            std::string::npos);
}

TEST_F(UserDefaultsHostileTest, KeysThatAreNotUtf8AreRefusedAndLaterWritesStillWork) {
  LogCapture capture;
  UserDefaults defaults(file);
  defaults.set(std::string("bad\xc3"), 1);
  defaults.set("good", 2);
  // The refused key never entered values_, so the whole store still dumps and synchronize()
  // succeeds.
  EXPECT_TRUE(defaults.synchronize());
  UserDefaults reopened(file);
  EXPECT_EQ(reopened.integer("good"), 2);
  EXPECT_TRUE(reopened.object(std::string("bad\xc3")).is_null());
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"UserDefaults: refusing a key that is not valid UTF-8"}));
}

TEST_F(UserDefaultsHostileTest, ValuesNestedTooDeepAreRefused) {
  LogCapture capture;
  UserDefaults defaults(file);
  Json deep = Json::array();
  // Two hundred nested arrays, past the 128-level limit that the log line names.
  for (int i = 0; i < 200; ++i) deep = Json::array({std::move(deep)});
  defaults.set("deep", deep);
  EXPECT_TRUE(defaults.object("deep").is_null());
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                 "UserDefaults: refusing a value for deep nested deeper than 128 levels"}));
}

TEST_F(UserDefaultsHostileTest, IntegersOfHugeNumbersSaturate) {
  UserDefaults defaults(file);
  defaults.set("huge", 1e300);
  defaults.set("tiny", -1e300);
  // 9.3e18 is just over the long long maximum, so it clamps as well instead of wrapping.
  defaults.set("edge", 9.3e18);
  EXPECT_EQ(defaults.integer("huge"), 9223372036854775807LL);
  EXPECT_EQ(defaults.integer("tiny"), -9223372036854775807LL - 1);
  EXPECT_EQ(defaults.integer("edge"), 9223372036854775807LL);
}

TEST_F(UserDefaultsHostileTest, RemovingReachesAFullDisk) {
  UserDefaults defaults(file);
  defaults.set("user", {{"userID", "42"}});
  defaults.set("other", "kept");
  // From here on, every atomic write fails with ENOSPC, as it would on a full disk.
  setAtomicWriteFaultForTesting([](const fs::path&) -> OptionalError {
    return Error{kAtomicFileErrorDomain, ENOSPC, "no space", Json::object()};
  });
  LogCapture capture;
  defaults.set("more", "cannot be written");
  // "more" exists only in memory, so synchronize() reports failure.
  EXPECT_FALSE(defaults.synchronize());
  // remove() falls back to the in-place rewrite, which still succeeds under this fault. Removing
  // "more" as well brings memory back in line with the disk, so synchronize() returns true with
  // the fault still set.
  defaults.remove("user");
  defaults.remove("more");
  EXPECT_TRUE(defaults.synchronize());
  UserDefaults reopened(file);
  EXPECT_TRUE(reopened.object("user").is_null());
  EXPECT_EQ(reopened.string("other"), "kept");
}

}  // namespace
}  // namespace fnd
