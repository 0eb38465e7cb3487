/*
 * Draws one stroked line into an offscreen context at the main screen's scale and returns the
 * captured image, closing the context afterwards.
 */
#include "kit/Image+QLLine.h"

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/ImageContext.h"
#include "gfx/Path.h"
#include "ui/Screen.h"

std::shared_ptr<const gfx::Image> lineImageWithWidth(double width, double height, gfx::Color color, int style,
                                                     int direction) {
  gfx::beginImageContext({width, height}, false, ui::Screen::main().scale());
  gfx::Context* context = gfx::currentContext();
  const bool horizontal = direction == 0;
  const double thickness = horizontal ? height : width;
  context->setLineWidth(thickness);
  context->setStrokeColor(color);
  // One dash length at phase 0 gives dashes and gaps of equal length: a 2-point line draws 2 on, 2
  // off.
  if (style == 1) context->setLineDash(0, {thickness});
  gfx::Path path;
  path.moveTo({0, 0});
  path.lineTo(horizontal ? gfx::Point{width, 0} : gfx::Point{0, height});
  context->strokePath(path);
  std::shared_ptr<const gfx::Image> image = gfx::imageFromCurrentImageContext();
  gfx::endImageContext();
  return image;
}
