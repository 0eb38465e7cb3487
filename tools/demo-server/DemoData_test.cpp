#include "tools/demo-server/DemoData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "QuillorBuildPaths.h"
#include "fnd-testing/TemporaryFolder.h"
#include "tools/demo-server/DemoServer.h"

namespace {

// A data folder with one file written wrongly by hand: every number the server computes with,
// in every file, stops the server at its start with the file and the key to mend, never with
// the JSON library's or a conversion's bare words, nor taken to fail a request later.
TEST(DemoDataTest, AWronglyTypedNumberStopsTheServerNamingItsFileAndKey) {
  struct Case {
    const char* data;
    const char* fixture;
    const char* message;
  } cases[] = {
      {"child-records", "child-records-behaviourId-letters.json",
       R"(child-records.json: "behaviourId" of a behaviour of 300912 out of range)"},
      {"child-records", "child-records-behaviourId-beyond.json",
       R"(child-records.json: "behaviourId" of a behaviour of 300912 out of range)"},
      {"child-records", "child-records-minutesAgo-text.json",
       R"(child-records.json: "minutesAgo" of a behaviour of 300912 out of range)"},
      {"child-records", "child-records-tagScore-text.json",
       R"(child-records.json: "tagScore" of a behaviour of 300912 out of range)"},
      {"child-records", "child-records-logId-list.json",
       R"(child-records.json: "logId" of a study record of 300912 out of range)"},
      {"child-records", "child-records-minutesAgo-fraction.json",
       R"(child-records.json: "minutesAgo" of a study record of 300912 out of range)"},
      {"xueqing", "xueqing-rightRate-text.json", R"(xueqing.json: "rightRate" of point 3101 out of range)"},
      {"xueqing", "xueqing-level-text.json", R"(xueqing.json: "level" of pupil 300912 out of range)"},
      {"xueqing", "xueqing-isVIP-true.json", R"(xueqing.json: "isVIP" of pupil 300912 out of range)"},
      {"feed", "feed-unreadCount-text.json", R"(feed.json: "unreadCount" of 100284 out of range)"},
      {"feed", "feed-minutesAgo-list.json", R"(feed.json: "minutesAgo" of status 5060 out of range)"},
  };
  const std::filesystem::path fixtures = std::filesystem::path(QUILLOR_TEST_SOURCE_DIR) / "tests/fixtures/demo-data";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    qltest::TemporaryFolder folder;
    std::filesystem::copy(DemoData::defaultFolder(), folder.path());
    std::filesystem::copy_file(fixtures / c.fixture, folder / (std::string(c.data) + ".json"),
                               std::filesystem::copy_options::overwrite_existing);
    DemoServer::Options options;
    options.dataFolder = folder.path();
    try {
      DemoServer server(std::move(options));
      ADD_FAILURE() << "taken";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
