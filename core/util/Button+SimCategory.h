#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace ui {
class Button;
}  // namespace ui

// Gives the button the frame (0, 0, size), a zero width or height taken from the first
// image, and the named images: the first for the normal state, each further non-empty name
// at position i for the state 1 << (i − 1) (highlighted, disabled, selected …). With
// `isBackground` they become background images. Images are loaded by name.
void setImageNames(ui::Button& button, const std::vector<std::string>& names, gfx::Size size,
                   bool isBackground);

// A new button of class T made with setImageNames; nullptr for an empty list.
template <class T>
std::shared_ptr<T> btnWithImageNames(const std::vector<std::string>& names, gfx::Size size = {},
                                     bool isBackground = false) {
  if (names.empty()) return nullptr;
  auto button = std::make_shared<T>();
  setImageNames(*button, names, size, isBackground);
  return button;
}

// The state's background becomes the colour at the button's frame size (scale 1), and the
// button clips to its bounds.
void setBackgroundImageByColor(ui::Button& button, gfx::Color color, unsigned state);
