#pragma once
#include <cstdint>
#include <vector>

#include "fnd/Error.h"
#include "imagefilters/ArgbBuffer.h"

namespace imagefilters {

// The domain of the errors below; codes are ConvolutionError values.
inline constexpr const char* kConvolutionErrorDomain = "imagefilters.convolution";
enum ConvolutionError : long {
  kConvolutionKernelSizeError = 1,  // a side of the kernel is not odd and positive, or weights missing
  kConvolutionDivisorError = 2,     // divisor not positive
  kConvolutionBufferSizeError = 3,  // source and destination differ in size
};

// An 8-bit convolution of the four bytes of each pixel, the premultiplied words taken as they
// are. The kernel has kernelHeight rows of kernelWidth signed weights, centred on the pixel;
// neighbours beyond the edges repeat the nearest edge pixel. Each sum is divided by the
// divisor with truncation toward zero (the integer division; nothing rounds up) and clamped
// to 0...255. A one-column or one-row kernel makes one pass of a separable filter.
// On an error the destination is left as it was.
fnd::OptionalError convolve(const ArgbBuffer& source, ArgbBuffer& destination,
                            const std::vector<std::int16_t>& kernel, int kernelHeight,
                            int kernelWidth, int divisor);

}  // namespace imagefilters
