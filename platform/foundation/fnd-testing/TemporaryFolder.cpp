#include "fnd-testing/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace qltest {

TemporaryFolder::TemporaryFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no-test";
  // Parameterised names carry '/', which would make a folder per part.
  for (char& c : name)
    if (c == '/') c = '-';
  path_ = std::filesystem::temp_directory_path() / "quillor-tests" /
          (name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;  // a file still open elsewhere must not turn a pass into a crash
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qltest
