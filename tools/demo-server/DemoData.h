#pragma once
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "fnd/Json.h"

// The demo data: every "<name>.json" of one folder, read once at start. Read-only after
// that, so path handlers on several server threads may share it.
class DemoData {
 public:
  // Throws std::runtime_error naming the file when the folder or a file cannot be read:
  // a server with broken demo data is of no use.
  explicit DemoData(const std::filesystem::path& folder);

  // The content of "<name>.json". Throws std::out_of_range when there is no such file; the
  // server answers that request with an internal error.
  const fnd::Json& at(const std::string& name) const;
  bool contains(const std::string& name) const { return files_.count(name) != 0; }

  // The folder shipped with the server's sources.
  static std::filesystem::path defaultFolder();

 private:
  std::map<std::string, fnd::Json> files_;
};
