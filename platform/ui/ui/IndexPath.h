#pragma once
#include <compare>
#include <cstddef>

namespace ui {

// A row of a section of a table.
struct IndexPath {
  std::size_t section = 0;
  std::size_t row = 0;

  static IndexPath forRow(std::size_t row, std::size_t section) { return {section, row}; }
  auto operator<=>(const IndexPath&) const = default;
};

}  // namespace ui
