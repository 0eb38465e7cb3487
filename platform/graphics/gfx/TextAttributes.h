#pragma once
#include <optional>

#include "gfx/Color.h"
#include "gfx/Font.h"

namespace gfx {

// The phone's values.
enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };
enum class LineBreakMode {
  WordWrap = 0, CharWrap = 1, Clip = 2, TruncateHead = 3, TruncateTail = 4, TruncateMiddle = 5,
};

struct ParagraphStyle {
  double lineSpacing = 0;  // added between lines
  TextAlignment alignment = TextAlignment::Natural;
  LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
  bool operator==(const ParagraphStyle&) const = default;
};

// Attributes of a range of text; an absent value falls back to the default (system font
// 12, black, default paragraph style), as the phone's text drawing does.
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> color;
  std::optional<ParagraphStyle> paragraphStyle;

  bool operator==(const TextAttributes&) const = default;
  // This, with every value that `over` sets replaced by it.
  TextAttributes merged(const TextAttributes& over) const {
    TextAttributes r = *this;
    if (over.font) r.font = over.font;
    if (over.color) r.color = over.color;
    if (over.paragraphStyle) r.paragraphStyle = over.paragraphStyle;
    return r;
  }
  Font fontOrDefault() const { return font ? *font : Font::systemFont(12); }
  Color colorOrDefault() const { return color ? *color : Color::black(); }
  ParagraphStyle paragraphStyleOrDefault() const { return paragraphStyle ? *paragraphStyle : ParagraphStyle{}; }
};

}  // namespace gfx
