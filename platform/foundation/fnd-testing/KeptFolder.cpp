#include "fnd-testing/KeptFolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace qltest {
namespace {

// Renames within one file system, so each file appears in `to` whole or not at all.
void moveFiles(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ignored;  // a file that cannot move must not turn a pass into a crash
  for (const auto& entry : std::filesystem::directory_iterator(from, ignored)) {
    const auto target = to / entry.path().filename();
    if (entry.is_directory(ignored)) {
      std::filesystem::create_directories(target, ignored);
      moveFiles(entry.path(), target);
    } else {
      std::filesystem::rename(entry.path(), target, ignored);
    }
  }
}

}  // namespace

KeptFolder::KeptFolder(std::filesystem::path kept) : kept_(std::move(kept)) {
  std::filesystem::create_directories(kept_);
  std::string pattern = (kept_ / (".run-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    throw std::system_error(errno, std::generic_category(), "cannot make a folder in " + kept_.string());
  path_ = pattern;
}

KeptFolder::~KeptFolder() {
  moveFiles(path_, kept_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qltest
