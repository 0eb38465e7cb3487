#include "fnd-testing/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <string>
#include <system_error>

namespace qltest {
namespace {

std::mutex& usedMutex() {
  static std::mutex mutex;
  return mutex;
}
// The folders this process has made, gone or not: a second one in the same test gets a name
// of its own rather than wiping the first, and so does the same test's folder in a later
// round (--gtest_repeat): the process's stores still remember what they read from the
// first round's, which would look like the second's own.
std::set<std::filesystem::path>& usedPaths() {
  static auto* paths = new std::set<std::filesystem::path>;
  return *paths;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "process";
  // Parameterised names carry '/', which would make a folder per part.
  for (char& c : name)
    if (c == '/') c = '-';
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "quillor-tests" /
                                     (name + "-" + std::to_string(::getpid()));
  {
    std::lock_guard lock(usedMutex());
    path_ = base;
    for (int n = 2; usedPaths().count(path_) != 0; ++n)
      path_ = base.string() + "-" + std::to_string(n);
    usedPaths().insert(path_);
  }
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;  // a file still open elsewhere must not turn a pass into a crash
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qltest
