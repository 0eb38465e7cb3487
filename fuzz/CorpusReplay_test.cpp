// Runs a fuzz target's entry point over every file of its corpus folder, one test a file:
// the seeds, and every finding kept there once its fault was mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// QUILLOR_FUZZ_TARGET names the target (fuzz_feed); it prefixes the test names, so that the
// replays of every target can share one ctest run.
#define QL_STRING(x) QL_STRING_OF(x)
#define QL_STRING_OF(x) #x
#define QL_TEST(suite, name) TEST(suite, name)
#define QL_INSTANTIATE(prefix, ...) INSTANTIATE_TEST_SUITE_P(prefix, __VA_ARGS__)

namespace {

std::filesystem::path corpusFolder() {
  return std::filesystem::path(QUILLOR_TEST_SOURCE_DIR) / "fuzz" / "corpus" / QL_STRING(QUILLOR_FUZZ_TARGET);
}

std::vector<std::string> corpusFiles() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(corpusFolder(), error))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, RunsCleanly) {
  std::ifstream in(corpusFolder() / GetParam(), std::ios::binary);
  ASSERT_TRUE(in) << GetParam();
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

// File names made into test names: letters and digits stay, the rest become "_".
QL_INSTANTIATE(QUILLOR_FUZZ_TARGET, CorpusReplay, ::testing::ValuesIn(corpusFiles()), [](const auto& info) {
  std::string name;
  for (unsigned char c : info.param) name += std::isalnum(c) ? static_cast<char>(c) : '_';
  return name + "_" + std::to_string(info.index);
});

QL_TEST(QUILLOR_FUZZ_TARGET, CorpusHoldsSeeds) { EXPECT_FALSE(corpusFiles().empty()) << corpusFolder(); }

}  // namespace
