#include "attributedlabel/AttributedLabel.h"

#include <algorithm>
#include <cmath>

#include "gfx/TextLayout.h"

namespace attributedlabel {

AttributedLabel::AttributedLabel(const gfx::Rect& frame) : ui::View(frame) {}

void AttributedLabel::setText(const std::string& text) {
  text_ = text;
  setNeedsDisplay();
}

void AttributedLabel::setFont(const gfx::Font& font) {
  font_ = font;
  setNeedsDisplay();
}

void AttributedLabel::setTextColor(gfx::Color color) {
  textColor_ = color;
  setNeedsDisplay();
}

void AttributedLabel::setTextAlignment(gfx::TextAlignment alignment) {
  alignment_ = alignment;
  setNeedsDisplay();
}

void AttributedLabel::setLineSpacing(double spacing) {
  lineSpacing_ = spacing;
  setNeedsDisplay();
}

void AttributedLabel::setNumberOfLines(int lines) {
  lines_ = lines;
  setNeedsDisplay();
}

void AttributedLabel::setVerticalAlignment(VerticalAlignment alignment) {
  verticalAlignment_ = alignment;
  setNeedsDisplay();
}

gfx::AttributedString AttributedLabel::attributedText() const {
  gfx::ParagraphStyle paragraph;
  paragraph.lineSpacing = lineSpacing_;
  paragraph.alignment = alignment_;
  paragraph.lineBreakMode = gfx::LineBreakMode::WordWrap;
  gfx::TextAttributes attributes;
  attributes.font = font_;
  attributes.color = textColor_;
  attributes.paragraphStyle = paragraph;
  return gfx::AttributedString(text_, attributes);
}

gfx::TextContainer AttributedLabel::containerFor(gfx::Size size) const {
  gfx::TextContainer container;
  container.size = size;
  container.maximumNumberOfLines = lines_;
  container.truncatesLastLine = true;
  return container;
}

gfx::Rect AttributedLabel::textRectForBounds(const gfx::Rect& bounds) const {
  if (text_.empty()) return {bounds.x(), bounds.y(), bounds.width(), 0};
  gfx::Size used = gfx::TextLayout::measure(attributedText(), containerFor(bounds.size));
  double height = std::min(used.height, bounds.height());
  double y = bounds.y();
  switch (verticalAlignment_) {
    case VerticalAlignment::Top: break;
    case VerticalAlignment::Center: y += (bounds.height() - height) / 2; break;
    case VerticalAlignment::Bottom: y += bounds.height() - height; break;
  }
  return {bounds.x(), y, bounds.width(), height};
}

gfx::Size AttributedLabel::sizeThatFits(gfx::Size) const {
  double width = bounds().width();
  if (text_.empty()) return {width, 0};
  gfx::Size used = gfx::TextLayout::measure(attributedText(), containerFor({width, gfx::kUnlimited}));
  return {width, std::ceil(used.height)};
}

void AttributedLabel::draw(gfx::Context& context, const gfx::Rect&) {
  if (text_.empty()) return;
  gfx::Rect area = textRectForBounds(bounds());
  gfx::TextLayout::make(attributedText(), containerFor(bounds().size))->draw(context, area.origin);
}

std::vector<std::string> AttributedLabel::dumpTexts() const {
  if (text_.empty()) return {};
  return {text_};
}

}  // namespace attributedlabel
