#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace fnd {

// Where something that keeps files lives: a fixed path, or one named under the app's home
// that follows the home. Naming it means system calls (the environment, folders made), so
// it is named again only at the first follow() after a Paths::setHome(), never at every
// use. Not synchronised: its owner calls it under its own lock.
class HomePath {
 public:
  // Always `path`.
  explicit HomePath(std::filesystem::path path);
  // What `locate` names under the current home: now, and again after each setHome().
  explicit HomePath(std::function<std::filesystem::path()> locate);

  const std::filesystem::path& path() const { return path_; }

  // When the home moved and `locate` now names another path, moves there and returns the
  // path it left, where the owner may still finish (a pending write) before it loads the
  // new one.
  std::optional<std::filesystem::path> follow();

 private:
  // Empty for a fixed path.
  std::function<std::filesystem::path()> locate_;
  // The home generation locate_ last ran under.
  std::uint64_t locatedIn_ = 0;
  std::filesystem::path path_;
};

}  // namespace fnd
