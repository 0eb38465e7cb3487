/*
 * Blurs a premultiplied ARGB buffer, directly at full size for narrow radii, or for wide ones
 * through a ReducedGaussianBlur sampled back band by band on OpenCV's threads.
 */
#include "imagefilters/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imagefilters/MatView.h"
#include "imagefilters/ReducedGaussianBlur.h"

namespace imagefilters {
namespace {

void blurAtFullSize(const cv::Mat& source, double deviation, cv::Mat& out) {
  // The kernel reaches three deviations each side, so a radius of 2 gives 2·6 + 1 = 13 taps.
  const int kernelSize = 2 * static_cast<int>(std::ceil(3 * deviation)) + 1;
  cv::Mat values;
  // Float values keep fractions through the blur, and the conversion back to bytes rounds and
  // saturates.
  source.convertTo(values, CV_32F);
  cv::GaussianBlur(values, values, cv::Size(kernelSize, kernelSize), deviation, deviation, cv::BORDER_REPLICATE);
  values.convertTo(out, CV_8U);
}

}  // namespace

ArgbBuffer gaussianBlur(const ArgbBuffer& picture, double radius) {
  if (radius <= 0 || picture.words.empty()) return picture;
  ArgbBuffer result(picture.width, picture.height);
  cv::Mat out = matView(result);
  const int factor = ReducedGaussianBlur::reductionFactor(radius);
  if (factor == 1) {
    blurAtFullSize(matView(picture), radius, out);
    return result;
  }
  const ReducedGaussianBlur blur(matView(picture), radius, factor);
  const int bandRows = rowsPerBand(out.cols);
  // Each share reuses one values matrix across its bands, and its last band is cut at the share's
  // end.
  forEachRowShare(out.rows, [&](int shareFirst, int shareEnd) {
    cv::Mat values;
    for (int first = shareFirst; first < shareEnd; first += bandRows) {
      const int end = std::min(shareEnd, first + bandRows);
      cv::Mat band = out.rowRange(first, end);
      blur.sampleRows(first, end, values, band);
    }
  });
  return result;
}

}  // namespace imagefilters
