#include "imagefilters/MatView.h"

#include <algorithm>
#include <mutex>
#include <opencv2/core.hpp>
#include <thread>

namespace imagefilters {
namespace {

// A band of four floats a pixel takes 64 KiB: a chain's few of them fit in a core's cache, and
// each stays below the size from which glibc maps fresh memory for an allocation and unmaps it
// when freed, so the shares that run one after another on a thread reuse the same memory.
constexpr int kPixelsPerBand = 4096;

void useMachineThreads() {
  static std::once_flag once;
  std::call_once(once, [] {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0) cv::setNumThreads(static_cast<int>(cores));
  });
}

}  // namespace

cv::Mat matView(std::uint32_t* words, int width, int height) {
  useMachineThreads();
  return cv::Mat(height, width, CV_8UC4, words);
}

cv::Mat matView(const std::uint32_t* words, int width, int height) {
  // OpenCV only reads through it, as the contract says.
  return matView(const_cast<std::uint32_t*>(words), width, height);
}

cv::Mat matView(ArgbBuffer& buffer) { return matView(buffer.words.data(), buffer.width, buffer.height); }

cv::Mat matView(const ArgbBuffer& buffer) { return matView(buffer.words.data(), buffer.width, buffer.height); }

void forEachRowShare(int rows, const std::function<void(int first, int end)>& work) {
  if (rows <= 0) return;
  useMachineThreads();
  // A few shares a thread, so a thread that another program slows down holds up little.
  const int shares = std::clamp(4 * cv::getNumThreads(), 1, rows);
  cv::parallel_for_(cv::Range(0, shares), [&](const cv::Range& range) {
    for (int share = range.start; share < range.end; ++share) {
      work(static_cast<int>(static_cast<long>(rows) * share / shares),
           static_cast<int>(static_cast<long>(rows) * (share + 1) / shares));
    }
  });
}

int rowsPerBand(int width) { return std::max(1, kPixelsPerBand / std::max(1, width)); }

}  // namespace imagefilters
