// The reply parser's simdjson read held to nlohmann's parser over every fuzz corpus: replies,
// pages, queries and pictures alike, well-formed or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "QuillorBuildPaths.h"
#include "SameJson.h"
#include "net/JsonBodyParser.h"

namespace {

TEST(ReplyParseEveryCorpus, SimdjsonReadsNlohmannsValueOrLeavesTheBodyToIt) {
  int files = 0;
  int readFast = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(QUILLOR_TEST_SOURCE_DIR) / "fuzz" / "corpus")) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    fnd::Json reference;
    const bool parsed = net::JsonBodyParser::parseReference(body, reference);
    fnd::Json fast;
    if (net::JsonBodyParser::parseFast(body, fast)) {
      ++readFast;
      EXPECT_TRUE(parsed);
      EXPECT_TRUE(sameJson(fast, reference)) << fast.dump() << "\n" << reference.dump();
    }
    fnd::Json value;
    EXPECT_EQ(net::JsonBodyParser::parse(body, value), parsed);
    EXPECT_TRUE(sameJson(value, reference));
  }
  // Every corpus is there, and the JSON ones went the fast way.
  EXPECT_GT(files, 50);
  EXPECT_GT(readFast, 10);
  std::cout << files << " corpus files, " << readFast << " read by simdjson\n";
}

}  // namespace
