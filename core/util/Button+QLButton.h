#pragma once
#include <optional>

#include "gfx/Color.h"

namespace ui {
class Button;
}  // namespace ui

// Rounded one-colour backgrounds for a state, drawn once at the button's current size: set
// them after the button has its final size. The border lies inside the edge.
void setBackgroundColor(ui::Button& button, gfx::Color color, double cornerRadius,
                        std::optional<gfx::Color> borderColor, double borderWidth, unsigned state);
void setBackgroundColor(ui::Button& button, gfx::Color color, double cornerRadius, unsigned state);
