#include "imagefilters/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace imagefilters {
namespace {

std::vector<float> gaussianWeights(double sigma) {
  const int half = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> weights(static_cast<std::size_t>(2 * half + 1));
  double sum = 0;
  for (int i = -half; i <= half; ++i) {
    const double v = std::exp(-(i * i) / (2 * sigma * sigma));
    weights[static_cast<std::size_t>(i + half)] = static_cast<float>(v);
    sum += v;
  }
  for (float& v : weights) v = static_cast<float>(v / sum);
  return weights;
}

}  // namespace

ArgbBuffer gaussianBlur(const ArgbBuffer& picture, double radius) {
  if (radius <= 0 || picture.words.empty()) return picture;
  const int w = picture.width;
  const int h = picture.height;
  const std::vector<float> weights = gaussianWeights(radius);
  const int half = static_cast<int>(weights.size() / 2);
  const std::size_t count = picture.words.size();

  // One plane per channel, so each pass runs over contiguous floats.
  std::vector<float> plane(count), pass(count);
  ArgbBuffer result(w, h);
  for (int lane = 0; lane < 4; ++lane) {
    const int shift = lane * 8;
    for (std::size_t i = 0; i < count; ++i) plane[i] = static_cast<float>((picture.words[i] >> shift) & 0xFF);
    // Vertical: whole rows at a time, clamping the row index at the edges.
    std::fill(pass.begin(), pass.end(), 0.0f);
    for (int y = 0; y < h; ++y) {
      float* out = pass.data() + static_cast<std::size_t>(y) * w;
      for (int k = -half; k <= half; ++k) {
        const float weight = weights[static_cast<std::size_t>(k + half)];
        const float* in = plane.data() + static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w;
        for (int x = 0; x < w; ++x) out[x] += weight * in[x];
      }
    }
    // Horizontal, back into the plane.
    for (int y = 0; y < h; ++y) {
      const float* in = pass.data() + static_cast<std::size_t>(y) * w;
      float* out = plane.data() + static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        float sum = 0;
        const int from = x - half;
        if (from >= 0 && x + half < w) {
          const float* row = in + from;
          for (std::size_t k = 0; k < weights.size(); ++k) sum += weights[k] * row[k];
        } else {
          for (int k = -half; k <= half; ++k) {
            sum += weights[static_cast<std::size_t>(k + half)] * in[std::clamp(x + k, 0, w - 1)];
          }
        }
        out[x] = sum;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const auto v = static_cast<std::uint32_t>(std::clamp(std::lround(plane[i]), 0L, 255L));
      result.words[i] |= v << shift;
    }
  }
  return result;
}

}  // namespace imagefilters
