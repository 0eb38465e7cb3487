#pragma once
#include <memory>

#include "gfx/Path.h"

// The outline of a page dot: one of the built-in kinds, or a path of the caller's whose
// origin is the dot's centre. The zero value means "not given" wherever a fallback exists.
struct QLPageControlDotShape {
  enum Kind { Unset = 0, Circle = 1, Square = 2, Triangle = 3 };

  int kind = Unset;
  std::shared_ptr<const gfx::Path> path;

  static QLPageControlDotShape ofKind(int k) { return {k, nullptr}; }
  static QLPageControlDotShape ofPath(std::shared_ptr<const gfx::Path> p) { return {Unset, std::move(p)}; }
  bool isUnset() const { return kind == Unset && !path; }
  // The same path object, not an equal one: a caller may change a path it shares.
  bool operator==(const QLPageControlDotShape& other) const { return kind == other.kind && path == other.path; }
};
