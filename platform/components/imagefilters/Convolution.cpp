#include "imagefilters/Convolution.h"

#include <cmath>
#include <cstddef>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "imagefilters/MatView.h"

namespace imagefilters {
namespace {

fnd::Error convolutionError(long code, const char* text) {
  return fnd::Error{kConvolutionErrorDomain, code, text, fnd::Json::object()};
}

// Parts a one-dimensional pass is cut into, so it runs on OpenCV's threads: a kernel one
// column wide never looks sideways, nor one row high up or down, so cut into columns (or
// rows) each part filters alone with the same result.
constexpr int kPassParts = 16;

}  // namespace

// The sums are computed exactly: a one-dimensional pass in floats while every sum stays below
// 2^24, in doubles beyond; two-dimensional kernels in doubles, since OpenCV filters large ones
// through the DFT, whose error in doubles stays far below what the rounding below tolerates. For a whole sum S and divisor d,
// ⌊S / d⌋ = round((S − (d − 1) / 2) / d), since the fraction then lies strictly within a
// half of a whole number; negative quotients clamp to 0 either way, so truncation toward zero
// and the floor agree on what is kept.
fnd::OptionalError convolve(const ArgbBuffer& source, ArgbBuffer& destination,
                            const std::vector<std::int16_t>& kernel, int kernelHeight,
                            int kernelWidth, int divisor) {
  if (kernelHeight <= 0 || kernelWidth <= 0 || kernelHeight % 2 == 0 || kernelWidth % 2 == 0 ||
      kernel.size() < static_cast<std::size_t>(kernelHeight) * kernelWidth) {
    return convolutionError(kConvolutionKernelSizeError, "kernel sides must be odd");
  }
  if (divisor <= 0) return convolutionError(kConvolutionDivisorError, "divisor must be positive");
  if (source.width != destination.width || source.height != destination.height) {
    return convolutionError(kConvolutionBufferSizeError, "buffers differ in size");
  }
  if (source.words.empty()) return std::nullopt;
  long absoluteSum = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(kernelHeight) * kernelWidth; ++i) {
    absoluteSum += std::labs(kernel[i]);
  }
  const bool oneDimensional = kernelWidth == 1 || kernelHeight == 1;
  const int depth = oneDimensional && absoluteSum * 255 < (1L << 24) ? CV_32F : CV_64F;
  cv::Mat weights;
  cv::Mat(kernelHeight, kernelWidth, CV_16S, const_cast<std::int16_t*>(kernel.data())).convertTo(weights, depth);

  const cv::Mat in = matView(source);
  cv::Mat sums(in.size(), CV_MAKETYPE(depth, 4));
  const cv::Mat one = cv::Mat::ones(1, 1, depth);
  const cv::Point centre(-1, -1);
  constexpr int edges = cv::BORDER_REPLICATE | cv::BORDER_ISOLATED;
  if (oneDimensional) {
    const bool down = kernelWidth == 1;
    const int across = down ? in.cols : in.rows;
    cv::parallel_for_(cv::Range(0, kPassParts), [&](const cv::Range& parts) {
      for (int part = parts.start; part < parts.end; ++part) {
        const cv::Range lines(across * part / kPassParts, across * (part + 1) / kPassParts);
        if (lines.empty()) continue;
        const cv::Mat piece = down ? in.colRange(lines) : in.rowRange(lines);
        cv::Mat out = down ? sums.colRange(lines) : sums.rowRange(lines);
        cv::sepFilter2D(piece, out, depth, down ? one : weights, down ? weights : one, centre, 0, edges);
      }
    });
  } else {
    cv::filter2D(in, sums, depth, weights, centre, 0, cv::BORDER_REPLICATE);
  }
  ArgbBuffer result(source.width, source.height);
  cv::Mat out = matView(result);
  sums.convertTo(out, CV_8U, 1.0 / divisor, -(divisor - 1) / (2.0 * divisor));
  destination.words = std::move(result.words);
  return std::nullopt;
}

}  // namespace imagefilters
