#pragma once
#include <string>

#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/TextAttributes.h"

// Sizes of a text drawn in a font, as the phone's bounding-rect question answers them: laid
// out in `size` line by line, the last visible line truncated. Not rounded unless said.
gfx::Size ql_bounceWithSize(const std::string& text, gfx::Size size, const gfx::Font& font,
                            gfx::TextAlignment alignment, gfx::LineBreakMode lineBreakMode);
gfx::Size ql_bounceWithSize(const std::string& text, gfx::Size size, const gfx::Font& font,
                            gfx::TextAlignment alignment);
gfx::Size ql_bounceWithSize(const std::string& text, gfx::Size size, const gfx::Font& font);
// In an unlimited size.
gfx::Size ql_sizeWithFont(const std::string& text, const gfx::Font& font);
// The height within `width`, rounded up to a whole point.
double ql_textHeight(const std::string& text, double width, const gfx::Font& font);
// The same, at most `maxLines` line heights.
double ql_textHeight(const std::string& text, double width, const gfx::Font& font, int maxLines);
// Lines the text takes within `width`, and within `size`.
unsigned ql_numOfLines(const std::string& text, double width, const gfx::Font& font);
int ql_numlinesWithSize(const std::string& text, gfx::Size size, const gfx::Font& font);
