#include "imagefilters/DivideBlend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <opencv2/core.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

// Four floats, one pixel's channels (bytes B, G, R, A), in one register: the blend is the
// same few steps on each channel, so a pixel is one vector operation a step, with no branch.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(4)));

Floats splat(float value) { return Floats{value, value, value, value}; }

// The pixel's alpha in all four channels.
Floats alphas(Floats channels) { return __builtin_shufflevector(channels, channels, 3, 3, 3, 3); }

// Where `pick` holds, `yes`; otherwise `no`. `pick` is a comparison's mask.
Floats select(Ints pick, Floats yes, Floats no) {
  return reinterpret_cast<Floats>((pick & reinterpret_cast<Ints>(yes)) | (~pick & reinterpret_cast<Ints>(no)));
}

Floats channelsOf(const std::uint8_t* pixel) {
  Bytes bytes;
  std::memcpy(&bytes, pixel, sizeof bytes);
  return __builtin_convertvector(bytes, Floats);
}

// One pixel in the floats the blend is defined on. The steps are those of the blend written
// as whole-matrix operations in OpenCV, one rounding each, in the same order, so the words come
// out the same to the last bit; done a pixel at a time they need no float matrices, which at
// camera size cost more in fresh memory than the arithmetic does. A zero overlay channel
// divides to infinity or NaN, neither of which is below Oa·Ba, so it takes the first branch
// as the blend says.
void dividePixel(const std::uint8_t* base, const std::uint8_t* overlay, std::uint8_t* out) {
  const Floats unit = splat(static_cast<float>(1.0 / 255));
  const Floats b = channelsOf(base) * unit;
  const Floats o = channelsOf(overlay) * unit;
  const Floats baseAlpha = alphas(b), overlayAlpha = alphas(o);
  const Floats both = overlayAlpha * baseAlpha;
  const Floats quotient = b * overlayAlpha * overlayAlpha / o;
  Floats channels = select(quotient < both, quotient, both);
  channels = channels + (o - o * baseAlpha);
  channels = channels + (b - b * overlayAlpha);
  const Floats alpha = alphas(channels);
  // To nearest, halves to even, as OpenCV rounds, for 0 to 2²²: adding 1.5·2²³ leaves no bits
  // below the units, so the addition rounds.
  const Floats unitsOnly = splat(12582912.f);
  Floats scaled = (select(alpha < channels, alpha, channels) * splat(255.f) + unitsOnly) - unitsOnly;
  scaled = select(scaled < splat(0.f), splat(0.f), scaled);
  scaled = select(splat(255.f) < scaled, splat(255.f), scaled);
  const Bytes bytes = __builtin_convertvector(__builtin_convertvector(scaled, Ints), Bytes);
  std::memcpy(out, &bytes, sizeof bytes);
}

}  // namespace

// The two branches are one expression: B.c / O.c > Ba / Oa is B.c·Oa² / O.c > Oa·Ba, so the
// channel is min(Oa·Ba, B.c·Oa² / O.c) + O.c·(1 − Ba) + B.c·(1 − Oa), where a zero O.c takes
// Oa·Ba. The alpha channel comes out of the same expression as Oa + Ba − Oa·Ba.
void divideBlend(const cv::Mat& base, const OverlayRows& overlayRows, const cv::Mat& out) {
  cv::Mat result = out;  // a header of its own, through which the words are written
  const int bandRows = rowsPerBand(out.cols);
  forEachRowShare(out.rows, [&](int shareFirst, int shareEnd) {
    cv::Mat overlayValues, overlayBand;
    for (int first = shareFirst; first < shareEnd; first += bandRows) {
      const int end = std::min(shareEnd, first + bandRows);
      overlayRows(first, end, overlayValues, overlayBand);
      for (int y = first; y < end; ++y) {
        const std::uint8_t* b = base.ptr<std::uint8_t>(y);
        const std::uint8_t* o = overlayBand.ptr<std::uint8_t>(y - first);
        std::uint8_t* words = result.ptr<std::uint8_t>(y);
        for (int x = 0; x < 4 * out.cols; x += 4) dividePixel(b + x, o + x, words + x);
      }
    }
  });
}

ArgbBuffer divideBlend(const ArgbBuffer& base, const ArgbBuffer& overlay) {
  if (base.width != overlay.width || base.height != overlay.height) return ArgbBuffer();
  ArgbBuffer result(base.width, base.height);
  const cv::Mat overlayWords = matView(overlay);
  divideBlend(
      matView(base),
      [&overlayWords](int first, int end, cv::Mat&, cv::Mat& band) { band = overlayWords.rowRange(first, end); },
      matView(result));
  return result;
}

}  // namespace imagefilters
