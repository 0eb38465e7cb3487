#pragma once
#include <cmath>
#include <memory>
#include <optional>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "ui/Label.h"

// A clear label of class T with the font and, when given, the colour. It is never lower than
// one line of its font (ascender to descender, rounded up), so a short frame cannot clip it.
template <class T = ui::Label>
std::shared_ptr<T> labelWithFrame(gfx::Rect frame, const gfx::Font& font, std::optional<gfx::Color> textColor) {
  double lineHeight = std::ceil(font.ascender() - font.descender());
  if (frame.size.height < lineHeight) frame.size.height = lineHeight;
  auto label = std::make_shared<T>(frame);
  label->setBackgroundColor(gfx::Color::clear());
  label->setFont(font);
  if (textColor) label->setTextColor(*textColor);
  return label;
}
