#pragma once
#include "gfx/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {

// Where a layout puts one item.
struct CollectionViewLayoutAttributes {
  IndexPath indexPath;
  gfx::Rect frame;
  bool operator==(const CollectionViewLayoutAttributes&) const = default;
};

}  // namespace ui
