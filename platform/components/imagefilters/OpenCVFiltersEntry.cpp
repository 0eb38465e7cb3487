#include "imagefilters/AffineResampler.h"
#include "imagefilters/ColorFilters.h"
#include "imagefilters/Convolution.h"
#include "imagefilters/DivideByGaussianBlur.h"
#include "imagefilters/ImageFilterModule.h"
#include "imagefilters/PerspectiveWarp.h"

// The filters module's entry point. Also linked straight into programs that always want the
// filters (tests, benchmarks).
extern "C" __attribute__((visibility("default"))) const imagefilters::ImageFilterModule* quillor_image_filter_module() {
  static const imagefilters::ImageFilterModule module{
      &imagefilters::divideByGaussianBlur, &imagefilters::colorControls,    &imagefilters::convolve,
      &imagefilters::transformPicture,     &imagefilters::correctPerspective,
  };
  return &module;
}
