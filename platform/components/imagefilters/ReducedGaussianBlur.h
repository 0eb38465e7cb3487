#pragma once
#include <memory>

namespace cv {
class Mat;
}

namespace imagefilters {

// A wide Gaussian blur (GaussianBlur.h) held at a reduced size. A wide blur keeps no detail
// finer than a fraction of its deviation, so it is computed on the picture reduced by a whole
// factor and sampled back to full size a band of rows at a time: it never exists whole at full
// size, and a chain can use each band while it is in the cache.
//
// The reduction averages the picture as if it were extended by its edge pixels as far as the
// kernel reaches (rounded up to whole reduced pixels), so it sees the same repeated edges the
// full-size blur would, rather than repeating an average of the rows next to the edge. That
// extension is never made: the averaging reads the edge pixels again where it reaches past
// them, with OpenCV's area weights and rounding, so the result is the one OpenCV's area resize
// gives on the extended picture, to the last bit.
class ReducedGaussianBlur {
 public:
  // The whole factor that leaves `deviation` at least six reduced pixels; 1 for a deviation
  // below twelve, which is blurred at full size.
  static int reductionFactor(double deviation);

  // Reads `picture` (8 bits, four channels) only here. `factor` is reductionFactor(deviation),
  // at least 2.
  ReducedGaussianBlur(const cv::Mat& picture, double deviation, int factor);
  ~ReducedGaussianBlur();

  // Rows [first, end) of the blur at the picture's size into `band` (8 bits, four channels;
  // made, or written in place when it has that size already). `values` holds the band's
  // floats: the caller keeps it from band to band. Threads may sample at once.
  void sampleRows(int first, int end, cv::Mat& values, cv::Mat& band) const;

 private:
  void reduce(const cv::Mat& picture, int factor);

  int width_ = 0;
  int margin_ = 0;  // of the extension, on each side, in full-size pixels
  int extendedWidth_ = 0;
  int extendedHeight_ = 0;
  std::unique_ptr<cv::Mat> reduced_;  // floats, four channels
};

}  // namespace imagefilters
