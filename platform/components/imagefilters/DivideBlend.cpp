#include "imagefilters/DivideBlend.h"

#include <algorithm>
#include <cstdint>
#include <opencv2/core.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

// To nearest, halves to even, as OpenCV rounds, for 0 to 2²²: adding 1.5·2²³ leaves no bits
// below the units, so the addition rounds. Inline, where std::lrint is a call into the C
// library for every channel.
float roundedToEven(float value) {
  constexpr float kUnitsOnly = 12582912.f;
  return (value + kUnitsOnly) - kUnitsOnly;
}

// One pixel's four channels (bytes B, G, R, A) in the floats the blend is defined on. The
// steps are those of the blend written as whole-matrix operations in OpenCV, one rounding
// each, in the same order, so the words come out the same to the last bit; done a pixel at a
// time they need no float matrices, which at camera size cost more in fresh memory than the
// arithmetic does.
void dividePixel(const std::uint8_t* base, const std::uint8_t* overlay, std::uint8_t* out) {
  constexpr float kUnit = static_cast<float>(1.0 / 255);
  float b[4], o[4], channels[4];
  for (int c = 0; c < 4; ++c) {
    b[c] = static_cast<float>(base[c]) * kUnit;
    o[c] = static_cast<float>(overlay[c]) * kUnit;
  }
  const float both = o[3] * b[3];
  for (int c = 0; c < 4; ++c) {
    float channel = both;
    if (o[c] != 0) channel = std::min(both, b[c] * o[3] * o[3] / o[c]);
    channel = channel + (o[c] - o[c] * b[3]);
    channels[c] = channel + (b[c] - b[c] * o[3]);
  }
  for (int c = 0; c < 4; ++c) {
    out[c] = static_cast<std::uint8_t>(std::clamp(roundedToEven(std::min(channels[c], channels[3]) * 255.f), 0.f, 255.f));
  }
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
