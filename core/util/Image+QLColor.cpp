/*
 * Draws a filled ellipse of the colour that fills a context of the asked size at the main screen's
 * scale; an empty size gives null.
 */
#include "core/util/Image+QLColor.h"

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "ui/Screen.h"

std::shared_ptr<gfx::Image> imageWithColor(gfx::Color color, gfx::Size size) {
  if (size.isEmpty()) return nullptr;
  gfx::Context context(size, ui::Screen::main().scale());
  context.setFillColor(color);
  context.fillEllipse({0, 0, size.width, size.height});
  return context.takeImage();
}
