#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "fnd/Error.h"
#include "gfx/Geometry.h"
#include "imagefilters/ArgbBuffer.h"
#include "imagefilters/PerspectiveWarp.h"

namespace gfx {
class Image;
}

namespace imagefilters {

// The filters as a program reaches them. They compute with OpenCV, whose libraries (with the
// LAPACK, BLAS, gfortran and TBB they pull in) cost every process a good part of its start,
// while only the image editor filters anything; so every program opens the module at the
// first filter, and tests link the filters in. Each entry is the function of the same name
// in the filter headers, with that function's contract.
struct ImageFilterModule {
  std::shared_ptr<gfx::Image> (*divideByGaussianBlur)(const gfx::Image& picture, double radius);
  ArgbBuffer (*colorControls)(const ArgbBuffer& picture, double brightness, double contrastFactor,
                              double saturation);
  fnd::OptionalError (*convolve)(const ArgbBuffer& source, ArgbBuffer& destination,
                                 const std::vector<std::int16_t>& kernel, int kernelHeight, int kernelWidth,
                                 int divisor);
  ArgbBuffer (*transformPicture)(const ArgbBuffer& picture, const gfx::AffineTransform& transform);
  ArgbBuffer (*correctPerspective)(const ArgbBuffer& picture, const Quadrilateral& corners);
};

inline constexpr const char* kImageFilterModuleFile = "quillor-image-filters.so";
inline constexpr const char* kImageFilterModuleSymbol = "quillor_image_filter_module";

// The filters: linked in, else opened beside the executable on the first call; a program
// whose module is missing stops with the reason. Any thread.
const ImageFilterModule& imageFilterModule();

}  // namespace imagefilters
