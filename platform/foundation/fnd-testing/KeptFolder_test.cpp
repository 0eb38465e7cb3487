/*
 * Tests that a KeptFolder's files stay in its own run folder until it is destroyed, then replace
 * same-named files in the kept folder, and that two at once stay apart with the last destroyed
 * winning.
 */
#include "fnd-testing/KeptFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"

namespace qltest {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sorted, so comparisons do not depend on directory order.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeptFolderTest, FilesMoveIntoTheKeptFolderOnlyWhenItGoesReplacingThoseOfTheirName) {
  TemporaryFolder build;
  const fs::path kept = build / "sim-runs" / "Feed";
  fs::create_directories(kept);
  std::ofstream(kept / "feed.png") << "old feed";
  std::ofstream(kept / "other.png") << "another test's";
  {
    KeptFolder shots(kept);
    // The run folder sits directly inside kept and starts empty.
    EXPECT_EQ(shots.path().parent_path(), kept);
    EXPECT_TRUE(fs::is_empty(shots.path()));
    std::ofstream(shots / "feed.png") << "new feed";
    fs::create_directories(shots / "replies");
    std::ofstream(shots / "replies" / "first.png") << "first reply";
    // Until the test ends, the kept folder shows the last finished run's files.
    EXPECT_EQ(read(kept / "feed.png"), "old feed");
    EXPECT_FALSE(fs::exists(kept / "replies"));
  }
  // The run folder is gone, and other.png, which the run never wrote, is left as it was.
  EXPECT_EQ(namesIn(kept), (std::vector<std::string>{"feed.png", "other.png", "replies"}));
  EXPECT_EQ(read(kept / "feed.png"), "new feed");
  EXPECT_EQ(read(kept / "other.png"), "another test's");
  EXPECT_EQ(read(kept / "replies" / "first.png"), "first reply");
}

// Two runs side by side: neither sees the other's file, and the one that goes last wins.
TEST(KeptFolderTest, TwoAtOnceWriteApartAndTheLastToGoIsKept) {
  TemporaryFolder build;
  const fs::path kept = build / "shots";
  auto first = std::make_unique<KeptFolder>(kept);
  auto second = std::make_unique<KeptFolder>(kept);
  // Each instance gets its own mkdtemp folder, even within one process.
  EXPECT_NE(first->path(), second->path());
  std::ofstream(*first / "a.png") << "first";
  std::ofstream(*second / "a.png") << "second";
  EXPECT_EQ(read(*first / "a.png"), "first");
  // Destroying second moves its a.png into kept; first's own copy is untouched until first goes.
  second.reset();
  EXPECT_EQ(read(*first / "a.png"), "first");
  EXPECT_EQ(read(kept / "a.png"), "second");
  // first goes last, so its file replaces second's and no run folder remains.
  first.reset();
  EXPECT_EQ(namesIn(kept), (std::vector<std::string>{"a.png"}));
  EXPECT_EQ(read(kept / "a.png"), "first");
}

}  // namespace
}  // namespace qltest
