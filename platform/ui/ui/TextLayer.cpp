/*
 * Every setter stores its value and marks the layer for redisplay. drawContent builds the text
 * attributes from the stored face, size and colour, then draws the string clipped to the bounds.
 */
#include "ui/TextLayer.h"

#include "gfx/AttributedString.h"
#include "gfx/Context.h"
#include "gfx/TextLayout.h"

namespace ui {

void TextLayer::setString(std::string s) {
  string_ = std::move(s);
  setNeedsDisplay();
}

void TextLayer::setFont(const gfx::Font& f) {
  font_ = f;
  setNeedsDisplay();
}

void TextLayer::setFontSize(double size) {
  fontSize_ = size;
  setNeedsDisplay();
}

void TextLayer::setForegroundColor(gfx::Color c) {
  foregroundColor_ = c;
  setNeedsDisplay();
}

void TextLayer::drawContent(gfx::Context& context) const {
  // An empty string or empty bounds draws nothing.
  if (string_.empty() || bounds().isEmpty()) return;
  gfx::TextAttributes attributes;
  // The face comes from font_ and the size from fontSize_: a bold 16 font with fontSize_ 24 draws
  // bold 24.
  attributes.font = font_.withSize(fontSize_);
  attributes.color = foregroundColor_;
  context.save();
  // The save and restore keep this clip from reaching later drawing on the same context.
  context.clipToRect(bounds());
  gfx::TextLayout::draw(context, gfx::AttributedString(string_, attributes), bounds().origin);
  context.restore();
}

std::shared_ptr<Layer> TextLayer::copyProperties() const {
  auto copy = std::make_shared<TextLayer>();
  // Base layer properties, such as contents scale, are copied first, then the text-specific
  // fields.
  copyPropertiesInto(*copy);
  copy->string_ = string_;
  copy->font_ = font_;
  copy->fontSize_ = fontSize_;
  copy->foregroundColor_ = foregroundColor_;
  return copy;
}

}  // namespace ui
