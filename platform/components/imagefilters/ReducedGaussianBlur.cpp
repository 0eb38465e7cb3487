#include "imagefilters/ReducedGaussianBlur.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

// The least deviation, in reduced pixels, that keeps the reduced blur within one step per
// channel of the blur at full size (the enhancement's deviation of 50 runs on an eighth of
// each side).
constexpr double kReducedDeviation = 6;

// One picture pixel's share of a reduced pixel along one axis.
struct AreaWeight {
  int reduced;
  int source;  // the extension already folded onto the picture's edge
  float weight;
};

// OpenCV's area weights (cv::resize, INTER_AREA, a fractional scale) for reducing `extended`
// pixels to `reduced` at `scale` extended pixels a reduced pixel: a partial first pixel, whole
// ones, a partial last one, in that order, since the sums are of floats. Extended pixel e is
// picture pixel e − margin clamped to the picture's `size`.
std::vector<AreaWeight> areaWeights(int extended, int reduced, double scale, int margin, int size) {
  const auto onPicture = [margin, size](int e) { return std::clamp(e - margin, 0, size - 1); };
  std::vector<AreaWeight> weights;
  weights.reserve(static_cast<std::size_t>(extended) + reduced);
  for (int r = 0; r < reduced; ++r) {
    const double start = r * scale;
    const double end = start + scale;
    const double cell = std::min(scale, extended - start);
    const int last = std::min(static_cast<int>(std::floor(end)), extended - 1);
    const int first = std::min(static_cast<int>(std::ceil(start)), last);
    if (first - start > 1e-3) {
      weights.push_back({r, onPicture(first - 1), static_cast<float>((first - start) / cell)});
    }
    for (int e = first; e < last; ++e) weights.push_back({r, onPicture(e), static_cast<float>(1.0 / cell)});
    if (end - last > 1e-3) {
      weights.push_back({r, onPicture(last), static_cast<float>(std::min(std::min(end - last, 1.0), cell) / cell)});
    }
  }
  return weights;
}

// Where each reduced pixel's weights begin, and one past the last.
std::vector<std::size_t> firstWeights(const std::vector<AreaWeight>& weights, int reduced) {
  std::vector<std::size_t> starts(static_cast<std::size_t>(reduced) + 1, weights.size());
  for (std::size_t k = weights.size(); k-- > 0;) starts[weights[k].reduced] = k;
  return starts;
}

// OpenCV's rounding of an area sum to 8 bits: to nearest, halves to even, then saturated.
float roundedByte(float value) { return static_cast<float>(std::clamp(std::lrint(value), 0L, 255L)); }

}  // namespace

int ReducedGaussianBlur::reductionFactor(double deviation) {
  return std::max(1, static_cast<int>(deviation / kReducedDeviation));
}

ReducedGaussianBlur::ReducedGaussianBlur(const cv::Mat& picture, double deviation, int factor)
    : width_(picture.cols), reduced_(std::make_unique<cv::Mat>()) {
  const int reach = static_cast<int>(std::ceil(3 * deviation));
  margin_ = (reach + factor - 1) / factor * factor + factor;
  extendedWidth_ = picture.cols + 2 * margin_;
  extendedHeight_ = picture.rows + 2 * margin_;
  reduce(picture, factor);
  const double reducedDeviation = deviation / factor;
  const int reducedSize = 2 * static_cast<int>(std::ceil(3 * reducedDeviation)) + 1;
  cv::GaussianBlur(*reduced_, *reduced_, cv::Size(reducedSize, reducedSize), reducedDeviation, reducedDeviation,
                   cv::BORDER_REPLICATE);
}

ReducedGaussianBlur::~ReducedGaussianBlur() = default;

// OpenCV reduces by a whole scale with integer block sums and by any other with float
// weights; which one it takes is decided on the scales as it computes them.
void ReducedGaussianBlur::reduce(const cv::Mat& picture, int factor) {
  const int reducedWidth = (extendedWidth_ + factor - 1) / factor;
  const int reducedHeight = (extendedHeight_ + factor - 1) / factor;
  reduced_->create(reducedHeight, reducedWidth, CV_32FC4);
  const double scaleX = 1. / (static_cast<double>(reducedWidth) / extendedWidth_);
  const double scaleY = 1. / (static_cast<double>(reducedHeight) / extendedHeight_);
  const long wholeX = std::lrint(scaleX), wholeY = std::lrint(scaleY);
  const bool wholeScale = std::abs(scaleX - static_cast<double>(wholeX)) < DBL_EPSILON &&
                          std::abs(scaleY - static_cast<double>(wholeY)) < DBL_EPSILON;
  const float blockShare = 1.f / static_cast<float>(wholeX * wholeY);
  const std::vector<AreaWeight> across = areaWeights(extendedWidth_, reducedWidth, scaleX, margin_, picture.cols);
  const std::vector<AreaWeight> down = areaWeights(extendedHeight_, reducedHeight, scaleY, margin_, picture.rows);
  const std::vector<std::size_t> firstDown = firstWeights(down, reducedHeight);
  const int channels = 4 * reducedWidth;
  const int pictureChannels = 4 * picture.cols;
  forEachRowShare(reducedHeight, [&](int shareFirst, int shareEnd) {
    std::vector<float> row(channels), sums(channels);
    std::vector<int> columnSums(pictureChannels), blockSums(channels);
    for (int r = shareFirst; r < shareEnd; ++r) {
      auto* out = reduced_->ptr<float>(r);
      if (wholeScale) {
        // Integer sums are exact in any order: the block's rows first, column by column, then
        // the columns of each block.
        std::fill(columnSums.begin(), columnSums.end(), 0);
        for (std::size_t k = firstDown[r]; k < firstDown[r + 1]; ++k) {
          const std::uint8_t* source = picture.ptr<std::uint8_t>(down[k].source);
          for (int i = 0; i < pictureChannels; ++i) columnSums[i] += source[i];
        }
        std::fill(blockSums.begin(), blockSums.end(), 0);
        for (const AreaWeight& w : across) {
          for (int c = 0; c < 4; ++c) blockSums[4 * w.reduced + c] += columnSums[4 * w.source + c];
        }
        for (int i = 0; i < channels; ++i) out[i] = roundedByte(static_cast<float>(blockSums[i]) * blockShare);
        continue;
      }
      std::fill(sums.begin(), sums.end(), 0.f);
      for (std::size_t k = firstDown[r]; k < firstDown[r + 1]; ++k) {
        const std::uint8_t* source = picture.ptr<std::uint8_t>(down[k].source);
        std::fill(row.begin(), row.end(), 0.f);
        for (const AreaWeight& w : across) {
          for (int c = 0; c < 4; ++c) row[4 * w.reduced + c] += static_cast<float>(source[4 * w.source + c]) * w.weight;
        }
        for (int i = 0; i < channels; ++i) sums[i] += down[k].weight * row[i];
      }
      for (int i = 0; i < channels; ++i) out[i] = roundedByte(sums[i]);
    }
  });
}

// From the centre of a result pixel to the reduced picture's pixel coordinates.
void ReducedGaussianBlur::sampleRows(int first, int end, cv::Mat& values, cv::Mat& band) const {
  const double sx = static_cast<double>(reduced_->cols) / extendedWidth_;
  const double sy = static_cast<double>(reduced_->rows) / extendedHeight_;
  const cv::Matx23d toReduced(sx, 0, (margin_ + 0.5) * sx - 0.5, 0, sy, (margin_ + first + 0.5) * sy - 0.5);
  cv::warpAffine(*reduced_, values, toReduced, cv::Size(width_, end - first), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                 cv::BORDER_REPLICATE);
  values.convertTo(band, CV_8U);
}

}  // namespace imagefilters
