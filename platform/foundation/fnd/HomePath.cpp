/*
 * Decides when a home-relative path is named again: a fixed path never, a located one only when
 * the home generation has changed since locate_ last ran.
 */
#include "fnd/HomePath.h"

#include <utility>

#include "fnd/Paths.h"

namespace fnd {

HomePath::HomePath(std::filesystem::path path) : path_(std::move(path)) {}

HomePath::HomePath(std::function<std::filesystem::path()> locate)
    : locate_(std::move(locate)), locatedIn_(Paths::homeGeneration()), path_(locate_()) {}

std::optional<std::filesystem::path> HomePath::follow() {
  if (!locate_) return std::nullopt;
  const std::uint64_t generation = Paths::homeGeneration();
  if (generation == locatedIn_) return std::nullopt;
  locatedIn_ = generation;
  std::filesystem::path path = locate_();
  // The home was set again but names the same path: nothing to move.
  if (path == path_) return std::nullopt;
  return std::exchange(path_, std::move(path));
}

}  // namespace fnd
