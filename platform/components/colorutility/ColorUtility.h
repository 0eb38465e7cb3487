#pragma once
#include <optional>
#include <string>

#include "gfx/Color.h"

namespace colorutility {

// Colours to and from the texts web pages and servers write them in. Names are looked up
// in the CSS table once and kept, since the same few names come back again and again.
class ColorUtility {
 public:
  // Makes the empty name cache; run once when the app's classes load. Later calls keep it.
  static void load();

  // "27B8F4": six upper-case hex digits of the colour, alpha left out.
  static std::string hexString(gfx::Color color);
  // "#RGB", "#RRGGBB" or "#RRGGBBAA", the "#" optional; nothing for any other text.
  static std::optional<gfx::Color> colorWithHexString(const std::string& text);
  // A CSS colour name in any case ("DodgerBlue", "transparent").
  static std::optional<gfx::Color> colorWithName(const std::string& name);

  // Names looked up so far; nothing before load().
  static std::optional<std::size_t> cachedNameCount();
};

}  // namespace colorutility
