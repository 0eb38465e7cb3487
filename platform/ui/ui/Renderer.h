#pragma once
#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace gfx {
class Context;
class Image;
}  // namespace gfx

namespace ui {

class Layer;
class View;

// Draws layer trees to pixels from what they show now (presentation values): backgrounds,
// contents by gravity, draw() overrides, shape and gradient content, sublayers (clipped by
// masksToBounds and rounded corners), borders, masks, transforms and opacity.
class Renderer {
 public:
  // Every visible window, lowest level first, over black, at the screen's size and scale.
  static std::shared_ptr<gfx::Image> renderScreen();
  // One view and what it holds, at its bounds' size (origin at its bounds' origin).
  static std::shared_ptr<gfx::Image> renderView(const View& view, double scale);
  // Draws `layer` into `context`, whose space is the layer's superlayer's.
  static void drawLayer(gfx::Context& context, const Layer& layer);
  // False when the file cannot be written.
  [[nodiscard]] static bool writePNG(const gfx::Image& image, const std::string& path);
};

}  // namespace ui
