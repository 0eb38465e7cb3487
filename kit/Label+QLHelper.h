#pragma once
#include <cmath>
#include <memory>
#include <optional>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "ui/Label.h"

// The frame labelWithFrame gives a label of `font`: never lower than one line of the font
// (ascender to descender, rounded up), so a short frame cannot clip it.
inline gfx::Rect labelFrameWithFont(gfx::Rect frame, const gfx::Font& font) {
  double lineHeight = std::ceil(font.ascender() - font.descender());
  if (frame.size.height < lineHeight) frame.size.height = lineHeight;
  return frame;
}

// A clear label of class T with the font and, when given, the colour, in
// labelFrameWithFont(frame, font).
template <class T = ui::Label>
std::shared_ptr<T> labelWithFrame(gfx::Rect frame, const gfx::Font& font, std::optional<gfx::Color> textColor) {
  auto label = std::make_shared<T>(labelFrameWithFont(frame, font));
  label->setBackgroundColor(gfx::Color::clear());
  label->setFont(font);
  if (textColor) label->setTextColor(*textColor);
  return label;
}
