#pragma once
#include <filesystem>

#include "fnd-testing/TemporaryFolder.h"

namespace qltest {

// A temporary folder that is the app's home (fnd::Paths) from construction on, so what a
// test stores never reaches the user's own.
class TemporaryHome {
 public:
  TemporaryHome();

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return folder_ / child; }

 private:
  TemporaryFolder folder_;
};

}  // namespace qltest
