#pragma once
#include <memory>
#include <optional>

#include "gfx/Color.h"
#include "kit/QLPageControlDotShape.h"

namespace gfx {
class Image;
}  // namespace gfx

class QLPageControl;

// Per-dot looks; held weakly. Every answer may be empty (a null image, no colour, shape 0),
// which falls back to the control's own property.
class QLPageControlDelegate {
 public:
  virtual ~QLPageControlDelegate() = default;
  virtual std::shared_ptr<const gfx::Image> imageForDotAtIndex(QLPageControl&, long) { return nullptr; }
  virtual std::shared_ptr<const gfx::Image> selectedImageForDotAtIndex(QLPageControl&, long) { return nullptr; }
  virtual QLPageControlDotShape shapeForDotAtIndex(QLPageControl&, long) { return {}; }
  virtual QLPageControlDotShape selectedShapeForDotAtIndex(QLPageControl&, long) { return {}; }
  virtual std::optional<gfx::Color> colorForDotAtIndex(QLPageControl&, long) { return std::nullopt; }
  virtual std::optional<gfx::Color> selectedColorForDotAtIndex(QLPageControl&, long) { return std::nullopt; }
};
