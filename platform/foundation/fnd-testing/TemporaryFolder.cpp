#include "fnd-testing/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace qltest {
namespace {

std::mutex& liveMutex() {
  static std::mutex mutex;
  return mutex;
}
// The folders of this process that are still there: a second one in the same test gets a
// name of its own rather than wiping the first.
std::set<std::filesystem::path>& livePaths() {
  static auto* paths = new std::set<std::filesystem::path>;
  return *paths;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
  // Parameterised names carry '/', which would make a folder per part.
  for (char& c : name)
    if (c == '/') c = '-';
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "quillor-tests" /
                                     (name + "-" + std::to_string(::getpid()));
  {
    std::lock_guard lock(liveMutex());
    path_ = base;
    for (int n = 2; livePaths().count(path_) != 0; ++n)
      path_ = base.string() + "-" + std::to_string(n);
    livePaths().insert(path_);
  }
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;  // a file still open elsewhere must not turn a pass into a crash
  std::filesystem::remove_all(path_, ignored);
  std::lock_guard lock(liveMutex());
  livePaths().erase(path_);
}

}  // namespace qltest
