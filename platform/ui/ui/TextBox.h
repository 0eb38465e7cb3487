#pragma once
#include <string>

#include "gfx/Geometry.h"

namespace ui {

// A text a view shows and where: the box in the view's bounds space.
struct TextBox {
  std::string text;
  gfx::Rect box;

  bool operator==(const TextBox& other) const = default;
};

}  // namespace ui
