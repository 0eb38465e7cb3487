#pragma once
#include <memory>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "ui/NavigationController.h"

namespace gfx {
class Image;
}  // namespace gfx

// A navigation controller with class-wide setters for the look of every navigation bar.
class SimNavController : public ui::NavigationController {
 public:
  using ui::NavigationController::NavigationController;

  // The title of every navigation bar, and the normal titles of the bar items inside them.
  static void setFont(const gfx::Font& font, gfx::Color textColor);
  // Every navigation bar's background: the image stretched sideways from its middle column.
  static void setNavBgImage(const std::shared_ptr<const gfx::Image>& image);
};
