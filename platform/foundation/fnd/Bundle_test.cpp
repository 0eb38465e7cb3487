/*
 * Checks the bundle against the project's own resources and against a scratch folder built for
 * each test. The cases cover lookup by name, type and sub-folder, JSON files with broken ones
 * reported as missing, and rereading the info dictionary after the folder changes.
 */
#include "fnd/Bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fnd-testing/TemporaryFolder.h"

namespace fnd {
namespace {

namespace fs = std::filesystem;

// Reads the real project Info.json, so the result depends on the resources environment variable or
// the build-time folder.
TEST(BundleTest, MainBundleReadsTheProjectInfoDictionary) {
  auto& bundle = Bundle::main();
  EXPECT_EQ(bundle.bundleIdentifier(), "com.orvane.quillor.parent");
  EXPECT_EQ(bundle.objectForInfoDictionaryKey(kBundleDisplayNameKey), "Quillor家长");
  EXPECT_TRUE(bundle.objectForInfoDictionaryKey(kBundleShortVersionKey).is_string());
  EXPECT_TRUE(bundle.objectForInfoDictionaryKey(kBundleVersionKey).is_string());
  EXPECT_EQ(bundle.objectForInfoDictionaryKey(kBundleURLTypesKey)[0]["CFBundleURLSchemes"][0],
            "quillor");
  EXPECT_TRUE(bundle.objectForInfoDictionaryKey("NoSuchKey").is_null());
}

class BundleFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "images");
    // Each temporary stream is flushed and closed at the end of its statement, so the files are
    // complete before a test reads them.
    std::ofstream(dir / "Info.json") << R"({"CFBundleIdentifier": "com.example.a"})";
    std::ofstream(dir / "DefaultAppInfo.json") << R"({"platform": "ios", "channel": "store"})";
    // A lone brace is not valid JSON and stands for a broken resource.
    std::ofstream(dir / "Broken.json") << "{";
    std::ofstream(dir / "logo.png") << "png";
    std::ofstream(dir / "images" / "tab.png") << "png";
    std::ofstream(dir / "README") << "plain";
  }
  qltest::TemporaryFolder folder;
  // Refers into folder, which must stay declared first, since members are initialised in
  // declaration order.
  const fs::path& dir = folder.path();
};

TEST_F(BundleFolderTest, FindsResourcesByNameTypeAndFolder) {
  Bundle bundle(dir.string());
  EXPECT_EQ(bundle.pathForResource("logo", "png"), (dir / "logo.png").string());
  EXPECT_EQ(bundle.pathForResource("README", ""), (dir / "README").string());
  EXPECT_EQ(bundle.pathForResource("tab", "png", "images"), (dir / "images/tab.png").string());
  // Without the sub-folder argument only the top folder is searched.
  EXPECT_EQ(bundle.pathForResource("tab", "png"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("logo", "jpg"), std::nullopt);
  EXPECT_EQ(bundle.pathForResource("images", ""), std::nullopt) << "folders are not resources";
  EXPECT_EQ(bundle.pathForResource("", ""), std::nullopt);
}

TEST_F(BundleFolderTest, ReadsJsonResourcesAndReportsBrokenOnesAsMissing) {
  Bundle bundle(dir.string());
  auto info = bundle.jsonResource("DefaultAppInfo");
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ((*info)["channel"], "store");
  EXPECT_EQ(bundle.jsonResource("Broken"), std::nullopt);
  EXPECT_EQ(bundle.jsonResource("Missing"), std::nullopt);
}

TEST_F(BundleFolderTest, ChangingTheFolderRereadsTheInfoDictionary) {
  Bundle bundle(dir.string());
  EXPECT_EQ(bundle.bundleIdentifier(), "com.example.a");
  // The images sub-folder holds no Info.json, so after the switch the cache is rebuilt as an empty
  // object.
  bundle.setResourcesDir((dir / "images").string());
  EXPECT_EQ(bundle.resourcesDir(), (dir / "images").string());
  EXPECT_EQ(bundle.infoDictionary(), Json::object());
  EXPECT_EQ(bundle.bundleIdentifier(), "");
}

}  // namespace
}  // namespace fnd
