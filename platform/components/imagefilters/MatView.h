#pragma once
#include <cstdint>
#include <functional>

#include "imagefilters/ArgbBuffer.h"

namespace cv {
class Mat;
}

namespace imagefilters {

// An OpenCV matrix over a buffer's own words, without a copy: 8 bits, four channels in memory
// order B, G, R, A (premultiplied), one row per picture row. The buffer must outlive the view
// and keep its size. The view of const words is for reading only: OpenCV has no const
// matrices. The first view sets OpenCV's thread count to the machine's cores.
cv::Mat matView(std::uint32_t* words, int width, int height);
cv::Mat matView(const std::uint32_t* words, int width, int height);
cv::Mat matView(ArgbBuffer& buffer);
cv::Mat matView(const ArgbBuffer& buffer);

// Runs `work` on OpenCV's threads, once for each share of the rows [first, end), a few
// shares a thread, together covering 0 … rows. A chain of whole-picture operations runs through
// its share in bands of rowsPerBand() rows, reusing its intermediate matrices from band to
// band: they stay in the cache, and no band pays for fresh memory.
void forEachRowShare(int rows, const std::function<void(int first, int end)>& work);

// Rows of a band for a picture `width` pixels wide: about 4096 pixels, at least one row.
int rowsPerBand(int width);

}  // namespace imagefilters
