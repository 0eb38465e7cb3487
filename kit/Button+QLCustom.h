#pragma once
#include <memory>

#include "gfx/Geometry.h"

namespace ui {
class Button;
}  // namespace ui

// The app's standard buttons, each a custom button with the frame (0, 0, size) and rounded
// backgrounds for normal, highlighted and disabled drawn at that size.
// The blue button of the main action (corner 5, white title in system 16).
std::shared_ptr<ui::Button> subjectButtonWithSize(gfx::Size size);
// The white button with a light grey 1 pt border (corner 5, black title in system 16).
std::shared_ptr<ui::Button> whiteButtonWithSize(gfx::Size size);
// The blue pill (corner 16, white title in system 14).
std::shared_ptr<ui::Button> ovalButtonWithSize(gfx::Size size);
