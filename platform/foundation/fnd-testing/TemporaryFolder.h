#pragma once
#include <filesystem>

namespace qltest {

// A fresh, empty folder for the running test, removed with everything in it when this
// goes. Its name carries the test's name and the process id, so the test processes ctest
// runs side by side never share one, and a folder left by a crash is easy to trace; a second
// folder of the same test in one process (while the first is there, or in a later round)
// adds "-2" (and so on), so one process never uses a folder twice either.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

 private:
  std::filesystem::path path_;
};

}  // namespace qltest
