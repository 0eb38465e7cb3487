#pragma once
#include <functional>

#include "imagefilters/ArgbBuffer.h"

namespace cv {
class Mat;
}

namespace imagefilters {

// The divide blend of a base picture by an overlay of the same size, per pixel in floating
// point on the premultiplied channels (0 to 1), with base alpha Ba and overlay alpha Oa:
//   when Oa = 0, or O.c = 0, or B.c / O.c > Ba / Oa:  Oa·Ba + O.c·(1 − Ba) + B.c·(1 − Oa)
//   otherwise:                                        B.c·Oa² / O.c + O.c·(1 − Ba) + B.c·(1 − Oa)
// and alpha Oa + Ba − Oa·Ba. A zero overlay channel takes the first branch, since the second
// would divide by it. For opaque pixels this is B.c / O.c limited to 1. Channels are clamped
// to the result's alpha and rounded to 8 bits. Pictures of different sizes give an empty buffer.
ArgbBuffer divideBlend(const ArgbBuffer& base, const ArgbBuffer& overlay);

// Rows [first, end) of an overlay into `band` (8 bits, four channels): a view of a whole
// picture's rows, or rows made there. `values` is room for the maker's floats. Both belong to
// one thread and are kept from band to band.
using OverlayRows = std::function<void(int first, int end, cv::Mat& values, cv::Mat& band)>;

// The same blend of `base` into `out` (8 bits, four channels, one size) with the overlay made
// a band of rows at a time, on OpenCV's threads: an overlay that is made for the blend alone
// need never exist whole.
void divideBlend(const cv::Mat& base, const OverlayRows& overlayRows, const cv::Mat& out);

}  // namespace imagefilters
