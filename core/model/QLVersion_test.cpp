/*
 * Tests the version texts and comparisons against a bundle whose Info.json gives version 1.2.0
 * build 15, and tests compare on its own with pairs of texts.
 */
#include "core/model/QLVersion.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/Bundle.h"

namespace {

// A bundle of version 1.2.0 build 15.
// The app's version is read once a process: each test begins a process of its own.
class QLVersionFreshProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(dir_ / "Info.json")
        << R"({"CFBundleShortVersionString": "1.2.0", "CFBundleVersion": "15"})";
    fnd::Bundle::main().setResourcesDir(dir_.path().string());
  }
  qltest::TemporaryFolder dir_;
};

TEST_F(QLVersionFreshProcessTest, VersionTexts) {
  EXPECT_EQ(QLVersion::shortVersion(), "1.2.0");
  EXPECT_EQ(QLVersion::buildVersion(), "15");
  EXPECT_EQ(QLVersion::apiVersion(), "120");
  EXPECT_EQ(QLVersion::version(), "1.2.0.15");
}

TEST_F(QLVersionFreshProcessTest, IsNewerThan) {
  struct Case {
    std::optional<std::string> other;
    bool newer;
  } cases[] = {
      {std::nullopt, true}, {"1.2.0.15", false}, {"1.2.0.14", true}, {"1.10", false},
      {"1.2", true},        {"1.2.0.16", false}, {"0.9.9.99", true}, {"2", false},
      {"1.2.0.15.9", false},  // a fifth number is not read
  };
  for (const auto& c : cases)
    EXPECT_EQ(QLVersion::isNewerThan(c.other), c.newer) << c.other.value_or("nil");
}

// No version and an equal version both answer no, so isOlderThan is not the opposite of
// isNewerThan.
TEST_F(QLVersionFreshProcessTest, IsOlderThanAnswersNoForTheSameVersion) {
  struct Case {
    std::optional<std::string> other;
    bool older;
  } cases[] = {
      {std::nullopt, false}, {"1.2.0.15", false}, {"1.2.0.16", true}, {"1.10", true}, {"1.2", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QLVersion::isOlderThan(c.other), c.older) << c.other.value_or("nil");
}

// No bundle is needed because compare reads only its arguments; an empty text reads as all zeros,
// so "" is older than "0.0.1".
TEST(QLVersionCompareTest, ReadsNumbersAsTheyStand) {
  struct Case {
    const char* mine;
    const char* other;
    int result;
  } cases[] = {
      {"1.2.0.15", "1.2.0.15", 0}, {"1.2", "1.2.0.0", 0},  {"1.2.a", "1.2", 0},
      {"10.0", "9.9", 1},          {"", "0.0.1", -1},      {"3.0", "", 1},
      {"1..2", "1.0.2", 0},  // an empty component reads as 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(QLVersion::compare(c.mine, c.other), c.result) << c.mine << " vs " << c.other;
}

}  // namespace
