/*
 * Creates a unique temporary folder with mkdtemp, points fnd::Paths at its app subfolder, and
 * deletes the whole tree on destruction.
 */
#include "BenchHome.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "fnd/Paths.h"

BenchHome::BenchHome(bool xdgFolders) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillor-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "no temporary home");
  path_ = pattern;
  fnd::Paths::setHome(path_ / "app");
  if (xdgFolders) {
    ::setenv("XDG_CACHE_HOME", (path_ / "cache").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
  }
}

BenchHome::~BenchHome() {
  // Removal errors are swallowed so the destructor never throws.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
