#include "imagefilters/Convolution.h"

#include <algorithm>
#include <cstddef>

namespace imagefilters {
namespace {

fnd::Error convolutionError(long code, const char* text) {
  return fnd::Error{kConvolutionErrorDomain, code, text, fnd::Json::object()};
}

}  // namespace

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
  const int w = source.width;
  const int h = source.height;
  const int halfH = kernelHeight / 2;
  const int halfW = kernelWidth / 2;
  std::vector<std::uint32_t> out(source.words.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      long sums[4] = {0, 0, 0, 0};
      for (int ky = 0; ky < kernelHeight; ++ky) {
        const int sy = std::clamp(y + ky - halfH, 0, h - 1);
        for (int kx = 0; kx < kernelWidth; ++kx) {
          const long weight = kernel[static_cast<std::size_t>(ky) * kernelWidth + kx];
          if (weight == 0) continue;
          const std::uint32_t p = source.at(std::clamp(x + kx - halfW, 0, w - 1), sy);
          for (int lane = 0; lane < 4; ++lane) sums[lane] += weight * ((p >> (lane * 8)) & 0xFF);
        }
      }
      std::uint32_t word = 0;
      for (int lane = 0; lane < 4; ++lane) {
        const long value = std::clamp(sums[lane] / divisor, 0L, 255L);
        word |= static_cast<std::uint32_t>(value) << (lane * 8);
      }
      out[static_cast<std::size_t>(y) * w + x] = word;
    }
  }
  destination.words = std::move(out);
  return std::nullopt;
}

}  // namespace imagefilters
