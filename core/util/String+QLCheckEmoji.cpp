/*
 * Judges only the first one or two UTF-16 units, decoding a leading surrogate pair into its code
 * point.
 */
#include "core/util/String+QLCheckEmoji.h"

#include "fnd/Text.h"

bool isEmoji(const std::string& text) {
  std::u16string units = fnd::toUtf16(text);
  if (units.size() < 2) return false;
  char16_t first = units[0], second = units[1];
  if (first >= 0xD800 && first <= 0xDBFF) {
    // E.g. U+1F600 is 0xD83D 0xDE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    char32_t codePoint = 0x10000 + ((char32_t(first) - 0xD800) << 10) + (char32_t(second) - 0xDC00);
    return codePoint >= 0x1D000 && codePoint <= 0x1F77F;
  }
  return second == 0x20E3;
}
