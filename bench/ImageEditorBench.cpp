// The image editor's heavy work on photos of 1080 × 1440 (and 3264 × 2448 for the
// enhancement): the enhancement (a blur of radius 50 and the divide blend), the utilities'
// blur at levels 0.25, 0.5 and 1, the rotate tool's picture at 45°, and the rectangle
// detector on a photo of a sheet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "imagefilters/ArgbBuffer.h"
#include "imagefilters/RectangleDetector.h"
#include "media/Image+Utility.h"
#include "media/PixRotateTool.h"
#include "media/SimImageEditorVC.h"

namespace {

// Opaque, with detail everywhere (a hashed texture), as a photo has: no filter can take a
// shortcut over flat areas.
std::shared_ptr<gfx::Image> benchPhoto(int width, int height) {
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
  std::uint32_t state = 2463534242u;
  for (auto& word : words) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    word = 0xFF000000u | (state & 0x00FFFFFFu);
  }
  return gfx::Image::fromPixels(width, height, 1, std::move(words));
}

// BEFORE: the direct loops the filters were, kept only to measure against.
namespace before {
using imagefilters::ArgbBuffer;

std::uint32_t sampleBilinear(const ArgbBuffer& b, double x, double y) {
  const double fx = x - 0.5, fy = y - 0.5, x0 = std::floor(fx), y0 = std::floor(fy), tx = fx - x0, ty = fy - y0;
  double sums[4] = {0, 0, 0, 0};
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      const double weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      const double px = x0 + dx, py = y0 + dy;
      if (weight == 0 || px < 0 || py < 0 || px >= b.width || py >= b.height) continue;
      const std::uint32_t p = b.at(static_cast<int>(px), static_cast<int>(py));
      for (int lane = 0; lane < 4; ++lane) sums[lane] += weight * ((p >> (lane * 8)) & 0xFF);
    }
  }
  std::uint32_t word = 0;
  for (int lane = 0; lane < 4; ++lane) word |= static_cast<std::uint32_t>(std::lround(sums[lane])) << (lane * 8);
  return word;
}

ArgbBuffer gaussianBlur(const ArgbBuffer& picture, double sigma) {
  const int w = picture.width, h = picture.height;
  const int half = static_cast<int>(std::ceil(3 * sigma));
  std::vector<float> weights(static_cast<std::size_t>(2 * half + 1));
  double sum = 0;
  for (int i = -half; i <= half; ++i) sum += weights[static_cast<std::size_t>(i + half)] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
  for (float& v : weights) v = static_cast<float>(v / sum);
  const std::size_t count = picture.words.size();
  std::vector<float> plane(count), pass(count);
  ArgbBuffer result(w, h);
  for (int lane = 0; lane < 4; ++lane) {
    const int shift = lane * 8;
    for (std::size_t i = 0; i < count; ++i) plane[i] = static_cast<float>((picture.words[i] >> shift) & 0xFF);
    std::fill(pass.begin(), pass.end(), 0.0f);
    for (int y = 0; y < h; ++y) {
      float* out = pass.data() + static_cast<std::size_t>(y) * w;
      for (int k = -half; k <= half; ++k) {
        const float weight = weights[static_cast<std::size_t>(k + half)];
        const float* in = plane.data() + static_cast<std::size_t>(std::clamp(y + k, 0, h - 1)) * w;
        for (int x = 0; x < w; ++x) out[x] += weight * in[x];
      }
    }
    for (int y = 0; y < h; ++y) {
      const float* in = pass.data() + static_cast<std::size_t>(y) * w;
      float* out = plane.data() + static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        float s = 0;
        if (x - half >= 0 && x + half < w) {
          for (std::size_t k = 0; k < weights.size(); ++k) s += weights[k] * in[x - half + static_cast<int>(k)];
        } else {
          for (int k = -half; k <= half; ++k) s += weights[static_cast<std::size_t>(k + half)] * in[std::clamp(x + k, 0, w - 1)];
        }
        out[x] = s;
      }
    }
    for (std::size_t i = 0; i < count; ++i) result.words[i] |= static_cast<std::uint32_t>(std::clamp(std::lround(plane[i]), 0L, 255L)) << shift;
  }
  return result;
}

ArgbBuffer divideBlend(const ArgbBuffer& base, const ArgbBuffer& overlay) {
  ArgbBuffer result(base.width, base.height);
  auto channel = [](std::uint32_t word, int shift) { return ((word >> shift) & 0xFF) / 255.0; };
  auto byteOf = [](double v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  for (std::size_t i = 0; i < base.words.size(); ++i) {
    const std::uint32_t b = base.words[i], o = overlay.words[i];
    const double ba = channel(b, 24), oa = channel(o, 24);
    const double alpha = std::clamp(oa + ba - oa * ba, 0.0, 1.0);
    std::uint32_t word = byteOf(alpha) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
      const double bc = channel(b, shift), oc = channel(o, shift);
      const double c = (oa == 0 || oc == 0 || bc / oc > ba / oa) ? oa * ba + oc * (1 - ba) + bc * (1 - oa)
                                                               : bc * oa * oa / oc + oc * (1 - ba) + bc * (1 - oa);
      word |= byteOf(std::min(c, alpha)) << shift;
    }
    result.words[i] = word;
  }
  return result;
}

void convolve(const ArgbBuffer& source, ArgbBuffer& destination, const std::vector<std::int16_t>& kernel,
              int kernelHeight, int kernelWidth, int divisor) {
  const int w = source.width, h = source.height, halfH = kernelHeight / 2, halfW = kernelWidth / 2;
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
      for (int lane = 0; lane < 4; ++lane) word |= static_cast<std::uint32_t>(std::clamp(sums[lane] / divisor, 0L, 255L)) << (lane * 8);
      out[static_cast<std::size_t>(y) * w + x] = word;
    }
  }
  destination.words = std::move(out);
}

std::shared_ptr<gfx::Image> enhancedImage(const gfx::Image& image) {
  auto upright = decode(std::make_shared<gfx::Image>(image));
  const ArgbBuffer base = ArgbBuffer::fromImage(*upright);
  return divideBlend(base, gaussianBlur(base, 50)).toImage();
}

std::shared_ptr<gfx::Image> gaussBlur(const gfx::Image& image, double level) {
  auto reencoded = gfx::Image::decode(image.encodeJPEG(1.0));
  ArgbBuffer source = ArgbBuffer::fromImage(*reencoded);
  ArgbBuffer destination(source.width, source.height);
  const std::vector<std::int16_t> kernel = gaussBlurKernel(level, image.size());
  int divisor = 0;
  for (std::int16_t weight : kernel) divisor += weight;
  const int k = static_cast<int>(kernel.size());
  convolve(source, destination, kernel, k, 1, divisor);
  convolve(destination, source, kernel, 1, k, divisor);
  for (std::uint32_t& word : source.words) word |= 0xFF000000u;
  return source.toImage();
}

std::shared_ptr<gfx::Image> rotated(const gfx::Image& picture, double angle) {
  auto upright = decode(std::make_shared<gfx::Image>(picture));
  const ArgbBuffer source = ArgbBuffer::fromImage(*upright);
  const gfx::AffineTransform transform = gfx::AffineTransform::rotation(angle);
  const gfx::Rect box = transform.apply(gfx::Rect(0, 0, source.width, source.height));
  const double left = std::floor(box.minX()), top = std::floor(box.minY());
  const int width = static_cast<int>(std::ceil(box.maxX()) - left), height = static_cast<int>(std::ceil(box.maxY()) - top);
  ArgbBuffer result(width, height);
  const gfx::AffineTransform back = transform.inverted();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const gfx::Point p = back.apply(gfx::Point{left + x + 0.5, top + y + 0.5});
      result.at(x, y) = sampleBilinear(source, p.x, p.y);
    }
  }
  return result.toImage();
}
}  // namespace before

void BM_EnhancementChain(benchmark::State& state) {
  const auto photo = benchPhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(SimImageEditorVC::enhancedImage(*photo));
}
BENCHMARK(BM_EnhancementChain)->Args({1080, 1440})->Args({3264, 2448})->Unit(benchmark::kMillisecond);

void BM_EnhancementChainBefore(benchmark::State& state) {
  const auto photo = benchPhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(before::enhancedImage(*photo));
}
BENCHMARK(BM_EnhancementChainBefore)->Args({1080, 1440})->Args({3264, 2448})->Unit(benchmark::kMillisecond);

// The level in hundredths.
void BM_GaussBlur(benchmark::State& state) {
  const auto photo = benchPhoto(1080, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(gaussBlur(*photo, state.range(0) / 100.0));
}
BENCHMARK(BM_GaussBlur)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_GaussBlurBefore(benchmark::State& state) {
  const auto photo = benchPhoto(1080, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(before::gaussBlur(*photo, state.range(0) / 100.0));
}
BENCHMARK(BM_GaussBlurBefore)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RotateToolPictureAt45Degrees(benchmark::State& state) {
  const auto photo = benchPhoto(1080, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(PixRotateTool::buildImage(*photo, std::numbers::pi / 4));
}
BENCHMARK(BM_RotateToolPictureAt45Degrees)->Unit(benchmark::kMillisecond);

void BM_RotateToolPictureAt45DegreesBefore(benchmark::State& state) {
  const auto photo = benchPhoto(1080, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(before::rotated(*photo, std::numbers::pi / 4));
}
BENCHMARK(BM_RotateToolPictureAt45DegreesBefore)->Unit(benchmark::kMillisecond);

// A sheet turned by 15° on a grained table, 1080 × 1440.
imagefilters::ArgbBuffer sheetPhoto() {
  gfx::Context context({1080, 1440}, 1, true);
  context.setFillColor(gfx::Color::rgb(60, 52, 46));
  context.fillRect(gfx::Rect(0, 0, 1080, 1440));
  context.translate(540, 720);
  context.rotate(std::numbers::pi / 12);
  context.setFillColor(gfx::Color::rgb(236, 232, 222));
  context.fillRect(gfx::Rect(-350, -480, 700, 960));
  imagefilters::ArgbBuffer photo = imagefilters::ArgbBuffer::fromImage(*std::move(context).takeImage());
  std::uint32_t state = 2463534242u;
  for (std::uint32_t& word : photo.words) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const int grain = static_cast<int>(state % 33) - 16;
    std::uint32_t noisy = 0xFF000000u;
    for (int lane = 0; lane < 24; lane += 8) {
      noisy |= static_cast<std::uint32_t>(std::clamp(static_cast<int>((word >> lane) & 0xFF) + grain, 0, 255)) << lane;
    }
    word = noisy;
  }
  return photo;
}

void BM_RectangleDetector(benchmark::State& state) {
  const imagefilters::ArgbBuffer photo = sheetPhoto();
  const imagefilters::RectangleDetector detector;
  for (auto _ : state) {
    const auto found = detector.detect(photo);
    if (found.size() != 1) state.SkipWithError("the sheet was not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_RectangleDetector)->Unit(benchmark::kMillisecond);

}  // namespace
