#include "imagefilters/MatView.h"

#include <algorithm>
#include <mutex>
#include <opencv2/core.hpp>
#include <thread>

namespace imagefilters {
namespace {

// Rows a band of forEachRowBand holds: a few hundred kilobytes of floats for a photo's width.
constexpr int kRowsPerBand = 16;

void useMachineThreads() {
  static std::once_flag once;
  std::call_once(once, [] {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0) cv::setNumThreads(static_cast<int>(cores));
  });
}

}  // namespace

cv::Mat matView(ArgbBuffer& buffer) {
  useMachineThreads();
  return cv::Mat(buffer.height, buffer.width, CV_8UC4, buffer.words.data());
}

cv::Mat matView(const ArgbBuffer& buffer) {
  // OpenCV only reads through it, as the contract says.
  return matView(const_cast<ArgbBuffer&>(buffer));
}

void forEachRowBand(int rows, const std::function<void(int first, int end)>& work) {
  if (rows <= 0) return;
  useMachineThreads();
  const int bands = (rows + kRowsPerBand - 1) / kRowsPerBand;
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int band = range.start; band < range.end; ++band) {
      work(band * kRowsPerBand, std::min(rows, (band + 1) * kRowsPerBand));
    }
  });
}

}  // namespace imagefilters
