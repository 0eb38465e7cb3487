#include "imagefilters/DivideBlend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace imagefilters {
namespace {

double channel(std::uint32_t word, int shift) { return ((word >> shift) & 0xFF) / 255.0; }

std::uint32_t byteOf(double value) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

ArgbBuffer divideBlend(const ArgbBuffer& base, const ArgbBuffer& overlay) {
  if (base.width != overlay.width || base.height != overlay.height) return ArgbBuffer();
  ArgbBuffer result(base.width, base.height);
  for (std::size_t i = 0; i < base.words.size(); ++i) {
    const std::uint32_t b = base.words[i];
    const std::uint32_t o = overlay.words[i];
    const double ba = channel(b, 24);
    const double oa = channel(o, 24);
    const double alpha = std::clamp(oa + ba - oa * ba, 0.0, 1.0);
    std::uint32_t word = byteOf(alpha) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const double bc = channel(b, shift);
      const double oc = channel(o, shift);
      double c;
      if (oa == 0 || oc == 0 || bc / oc > ba / oa) {
        c = oa * ba + oc * (1 - ba) + bc * (1 - oa);
      } else {
        c = bc * oa * oa / oc + oc * (1 - ba) + bc * (1 - oa);
      }
      word |= byteOf(std::min(c, alpha)) << shift;
    }
    result.words[i] = word;
  }
  return result;
}

}  // namespace imagefilters
