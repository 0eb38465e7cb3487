/*
 * Writes class-wide title text and background settings into the NavigationBar and BarButtonItem
 * appearance objects; a null image clears the background.
 */
#include "kit/SimNavController.h"

#include <algorithm>

#include "gfx/Image.h"
#include "gfx/TextAttributes.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationBar.h"

void SimNavController::setFont(const gfx::Font& font, gfx::Color textColor) {
  gfx::TextAttributes attributes;
  attributes.font = font;
  attributes.color = textColor;
  ui::NavigationBar::appearance().titleTextAttributes = attributes;
  ui::BarButtonItem::appearance().titleTextAttributes = attributes;
}

void SimNavController::setNavBgImage(const std::shared_ptr<const gfx::Image>& image) {
  if (!image) {
    ui::NavigationBar::appearance().backgroundImage = nullptr;
    return;
  }
  // The left cap is half the width, whole points; one column after it stretches.
  const double left = static_cast<long>(image->size().width / 2);
  // An image under a point wide gets a right cap of 0.
  const double right = std::max(0.0, image->size().width - left - 1);
  ui::NavigationBar::appearance().backgroundImage =
      image->resizable({0, left, 0, right}, gfx::ImageResizingMode::Stretch);
}
