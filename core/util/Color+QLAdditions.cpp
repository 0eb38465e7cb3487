#include "core/util/Color+QLAdditions.h"

#include <cstdint>
#include <cstdlib>

gfx::Color colorFromHexString(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != '#') digits += c;
  // Reads up to the first character that is no hex digit; only the low 24 bits are kept.
  std::uint64_t value = std::strtoull(digits.c_str(), nullptr, 16);
  return colorWithR((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, 1);
}

gfx::Color colorWithR(double red, double green, double blue, double alpha) {
  return gfx::Color::rgb(red, green, blue, alpha);
}
