#pragma once
#include <map>
#include <optional>
#include <string>

#include "gfx/Color.h"
#include "gfx/Font.h"

namespace markup {

// What a named tag gives its text. An absent value leaves the enclosing one (or the
// label's default) in place, so a tag can set only a font or only a colour. Fonts come
// from gfx's lookup (`gfx::Font::named` and the system fonts), which answers unknown
// names with the system font, so a style book never holds a font that cannot be drawn.
struct MarkupStyle {
  std::optional<gfx::Font> font;
  std::optional<gfx::Color> color;
  bool operator==(const MarkupStyle&) const = default;
};

// Tag name → style.
using StyleBook = std::map<std::string, MarkupStyle, std::less<>>;

}  // namespace markup
