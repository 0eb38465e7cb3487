#pragma once
#include <string>

// Whether the text begins with an emoji of the supplementary planes (U+1D000 to U+1F77F) or
// a keycap (a character followed by U+20E3); emoji of the basic plane do not count.
bool isEmoji(const std::string& text);
