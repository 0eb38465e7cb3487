/*
 * Fills a button from named pictures, one per state by list position, or from a flat colour sized
 * to its frame. setImageNames sets the frame first and the images after, each name loaded through
 * simImageNamed.
 */
#include "core/util/Button+SimCategory.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/util/Image+Theme.h"
#include "gfx/Image.h"
#include "ui/Button.h"

void setImageNames(ui::Button& button, const std::vector<std::string>& names, gfx::Size size,
                   bool isBackground) {
  // An empty list leaves the button's frame and images as they were.
  if (names.empty()) return;
  auto set = [&](std::shared_ptr<const gfx::Image> image, unsigned state) {
    if (isBackground) button.setBackgroundImage(std::move(image), state);
    else button.setImage(std::move(image), state);
  };
  auto first = simImageNamed(names.front());
  // A first name that loads nothing gives a 0 × 0 natural size.
  const gfx::Size natural = first ? first->size() : gfx::Size{0, 0};
  // A zero side takes the first picture's: size {40, 0} with a 20 × 20 picture gives 40 × 20.
  button.setFrame({0, 0, size.width == 0 ? natural.width : size.width,
                   size.height == 0 ? natural.height : size.height});
  set(first, ui::ControlStateNormal);
  for (std::size_t i = 1; i < names.size(); ++i) {
    // Position 1 is highlighted (1), 2 disabled (2), 3 selected (4); an empty name sets nothing
    // for its state.
    if (!names[i].empty()) set(simImageNamed(names[i]), 1u << (i - 1));
  }
}

void setBackgroundImageByColor(ui::Button& button, gfx::Color color, unsigned state) {
  const gfx::Size size = button.frame().size;
  // Pixel sides are the frame size rounded up at scale 1, so 30.5 × 20 becomes a 31 × 20 image.
  auto image = gfx::Image::filled(static_cast<int>(std::ceil(size.width)),
                                  static_cast<int>(std::ceil(size.height)), 1, color);
  // The colour is written into the descriptor as text, only when an image was made.
  if (image) image->setDescriptor({{"kind", "color"}, {"color", gfx::toString(color)}});
  button.setBackgroundImage(image, state);
  button.setClipsToBounds(true);
}
