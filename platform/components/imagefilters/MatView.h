#pragma once
#include <functional>

#include "imagefilters/ArgbBuffer.h"

namespace cv {
class Mat;
}

namespace imagefilters {

// An OpenCV matrix over a buffer's own words, without a copy: 8 bits, four channels in memory
// order B, G, R, A (premultiplied), one row per picture row. The buffer must outlive the view
// and keep its size. The view of a const buffer is for reading only: OpenCV has no const
// matrices. The first view sets OpenCV's thread count to the machine's cores.
cv::Mat matView(ArgbBuffer& buffer);
cv::Mat matView(const ArgbBuffer& buffer);

// Calls `work` with bands of whole rows [first, end) that together cover 0 … rows, on OpenCV's
// threads: a chain of whole-picture operations is run band by band so that its intermediate
// results stay in the cache.
void forEachRowBand(int rows, const std::function<void(int first, int end)>& work);

}  // namespace imagefilters
