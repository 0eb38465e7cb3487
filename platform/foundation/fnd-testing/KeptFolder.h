#pragma once
#include <filesystem>

namespace qltest {

// Files a test makes for a person to look at after the run (screenshots, rendered pictures),
// kept in a folder under the build folder. The test writes and reads them in a folder of its
// process's own inside `kept`, so a second test run of the same build beside it never
// replaces or removes a file under it; when this goes, each file moves into `kept` (subfolders
// alike), replacing the file of its name whole. `kept` thus holds, for each name, the file of
// the run that finished last, never a mix of two. A crash leaves the process's folder behind,
// as ".run-<pid>-XXXXXX" beside the files.
class KeptFolder {
 public:
  explicit KeptFolder(std::filesystem::path kept);
  ~KeptFolder();
  KeptFolder(const KeptFolder&) = delete;
  KeptFolder& operator=(const KeptFolder&) = delete;

  // The process's own folder, where the test writes.
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

 private:
  std::filesystem::path kept_;
  std::filesystem::path path_;
};

}  // namespace qltest
