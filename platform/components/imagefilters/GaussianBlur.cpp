#include "imagefilters/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

// A wide blur keeps no detail finer than a fraction of its deviation, so it is computed on the
// picture reduced by a whole factor that leaves the deviation at least this many pixels, and
// resampled back; that stays within one step per channel of the blur at full size, at a small
// part of its cost (the enhancement's deviation of 50 runs on an eighth of each side).
constexpr double kReducedDeviation = 6;

void blurAtFullSize(const cv::Mat& source, double deviation, int kernelSize, cv::Mat& out) {
  cv::Mat values;
  source.convertTo(values, CV_32F);
  cv::GaussianBlur(values, values, cv::Size(kernelSize, kernelSize), deviation, deviation,
                   cv::BORDER_REPLICATE);
  values.convertTo(out, CV_8U);
}

// The picture is first extended by its edge pixels as far as the kernel reaches (rounded up to
// whole reduced pixels), so the reduction averages the same repeated edges the full-size blur
// would see rather than repeating an average of the rows next to the edge. The blur comes back
// to full size band by band, so that it never exists at full size in floats.
void blurReduced(const cv::Mat& source, double deviation, int reach, int factor, cv::Mat& out) {
  const int margin = (reach + factor - 1) / factor * factor + factor;
  cv::Mat extended;
  cv::copyMakeBorder(source, extended, margin, margin, margin, margin, cv::BORDER_REPLICATE);
  cv::Mat reduced;
  cv::resize(extended, reduced,
             cv::Size((extended.cols + factor - 1) / factor, (extended.rows + factor - 1) / factor), 0, 0,
             cv::INTER_AREA);
  reduced.convertTo(reduced, CV_32F);
  const double reducedDeviation = deviation / factor;
  const int reducedSize = 2 * static_cast<int>(std::ceil(3 * reducedDeviation)) + 1;
  cv::GaussianBlur(reduced, reduced, cv::Size(reducedSize, reducedSize), reducedDeviation,
                   reducedDeviation, cv::BORDER_REPLICATE);
  // From the centre of a result pixel to the reduced picture's pixel coordinates.
  const double sx = static_cast<double>(reduced.cols) / extended.cols;
  const double sy = static_cast<double>(reduced.rows) / extended.rows;
  const int bandRows = rowsPerBand(out.cols);
  forEachRowShare(out.rows, [&](int shareFirst, int shareEnd) {
    cv::Mat values;
    for (int first = shareFirst; first < shareEnd; first += bandRows) {
      const int end = std::min(shareEnd, first + bandRows);
      const cv::Matx23d toReduced(sx, 0, (margin + 0.5) * sx - 0.5, 0, sy, (margin + first + 0.5) * sy - 0.5);
      cv::warpAffine(reduced, values, toReduced, cv::Size(out.cols, end - first),
                     cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
      cv::Mat band = out.rowRange(first, end);
      values.convertTo(band, CV_8U);
    }
  });
}

}  // namespace

ArgbBuffer gaussianBlur(const ArgbBuffer& picture, double radius) {
  if (radius <= 0 || picture.words.empty()) return picture;
  const int reach = static_cast<int>(std::ceil(3 * radius));
  const int factor = std::max(1, static_cast<int>(radius / kReducedDeviation));
  ArgbBuffer result(picture.width, picture.height);
  cv::Mat out = matView(result);
  if (factor == 1) {
    blurAtFullSize(matView(picture), radius, 2 * reach + 1, out);
  } else {
    blurReduced(matView(picture), radius, reach, factor, out);
  }
  return result;
}

}  // namespace imagefilters
