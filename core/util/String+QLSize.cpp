/*
 * Measures text with gfx::TextLayout. Every helper ends in the five-argument ql_bounceWithSize,
 * which builds attributes from the font, alignment and line-break mode and asks for the bounding
 * rect laid out by line fragments with the last line truncated. Shorter overloads default to left
 * alignment and word wrap, and width-only helpers leave the height unlimited. Line counts divide
 * the measured height by the font's line height and round up.
 */
#include "core/util/String+QLSize.h"

#include <algorithm>
#include <cmath>

#include "gfx/AttributedString.h"
#include "gfx/TextLayout.h"

gfx::Size ql_bounceWithSize(const std::string& text, gfx::Size size, const gfx::Font& font,
                            gfx::TextAlignment alignment, gfx::LineBreakMode lineBreakMode) {
  gfx::TextAttributes attributes;
  attributes.font = font;
  gfx::ParagraphStyle paragraph;
  paragraph.alignment = alignment;
  paragraph.lineBreakMode = lineBreakMode;
  attributes.paragraphStyle = paragraph;
  return gfx::TextLayout::boundingRect(gfx::AttributedString(text, attributes), size,
                                       gfx::kDrawingUsesLineFragmentOrigin |
                                           gfx::kDrawingTruncatesLastLine)
      .size;
}

gfx::Size ql_bounceWithSize(const std::string& text, gfx::Size size, const gfx::Font& font,
                            gfx::TextAlignment alignment) {
  return ql_bounceWithSize(text, size, font, alignment, gfx::LineBreakMode::WordWrap);
}

gfx::Size ql_bounceWithSize(const std::string& text, gfx::Size size, const gfx::Font& font) {
  return ql_bounceWithSize(text, size, font, gfx::TextAlignment::Left);
}

gfx::Size ql_sizeWithFont(const std::string& text, const gfx::Font& font) {
  return ql_bounceWithSize(text, {gfx::kUnlimited, gfx::kUnlimited}, font);
}

double ql_textHeight(const std::string& text, double width, const gfx::Font& font) {
  return std::ceil(ql_bounceWithSize(text, {width, gfx::kUnlimited}, font).height);
}

double ql_textHeight(const std::string& text, double width, const gfx::Font& font, int maxLines) {
  // The cap maxLines × lineHeight is not rounded, so a capped result can be fractional while an
  // uncapped one is whole.
  return std::min(ql_textHeight(text, width, font), maxLines * font.lineHeight());
}

unsigned ql_numOfLines(const std::string& text, double width, const gfx::Font& font) {
  double height = ql_bounceWithSize(text, {width, gfx::kUnlimited}, font).height;
  // E.g. a height of 2.2 line heights counts as 3 lines; an empty text measures 0 high and so 0
  // lines.
  return static_cast<unsigned>(std::ceil(height / font.lineHeight()));
}

int ql_numlinesWithSize(const std::string& text, gfx::Size size, const gfx::Font& font) {
  // The size's height clips the layout, so lines past it aren't counted: room for two line heights
  // gives 2 for a three-line text.
  return static_cast<int>(std::ceil(ql_bounceWithSize(text, size, font).height / font.lineHeight()));
}
