// The image editor's heavy work on photos of 1080 × 1440 (and 3264 × 2448 for the
// enhancement): the enhancement (a blur of radius 50 and the divide blend) beside its floor,
// the utilities' blur at levels 0.25, 0.5 and 1, the rotate tool's picture at 45°, and the
// rectangle detector on a photo of a sheet.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <utility>
#include <vector>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/PixelBuffer.h"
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

// The enhancement's figures are wall time and the CPU time of all the process's threads, since
// OpenCV spreads the work over the cores.

// A parent's tap meets cold memory: the app has not enhanced a picture of that size in a while,
// so every page the enhancement takes is fresh. Each iteration here gives back to the system
// what earlier ones freed before it starts, untimed, and drops its result untimed as well:
// the app keeps it.
template <typename Enhance>
void enhanceColdEachTime(benchmark::State& state, Enhance enhance) {
  std::shared_ptr<gfx::Image> result;
  for (auto _ : state) {
    state.PauseTiming();
    result.reset();
    malloc_trim(0);
    state.ResumeTiming();
    result = enhance();
    benchmark::DoNotOptimize(result);
  }
}

void BM_EnhancementCold(benchmark::State& state) {
  const auto photo = benchPhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  enhanceColdEachTime(state, [&] { return SimImageEditorVC::enhancedImage(*photo); });
}
BENCHMARK(BM_EnhancementCold)->Args({1080, 1440})->Args({3264, 2448})->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// Repeats with the memory the allocator keeps from the previous call.
void BM_EnhancementWarm(benchmark::State& state) {
  const auto photo = benchPhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::shared_ptr<gfx::Image> result;
  for (auto _ : state) {
    state.PauseTiming();
    result.reset();
    state.ResumeTiming();
    result = SimImageEditorVC::enhancedImage(*photo);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_EnhancementWarm)->Args({1080, 1440})->Args({3264, 2448})->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The method's own floor, the enhancement's reference in the same run: shrink by the factor,
// blur, bilinear back and divide, with OpenCV's fastest 8-bit calls on buffers kept from call
// to call, but for the one fresh full-size picture any enhancement must produce. It neither
// extends the edges nor blends in floats, so it is not the enhancement's picture.
void BM_EnhancementFloor(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const auto photo = benchPhoto(width, height);
  const cv::Mat source(height, width, CV_8UC4, const_cast<std::uint32_t*>(photo->argbPixels()));
  constexpr int kFactor = 8;
  constexpr double kReducedDeviation = 50.0 / kFactor;
  const int kernelSize = 2 * static_cast<int>(std::ceil(3 * kReducedDeviation)) + 1;
  cv::Mat reduced, blurred, back;
  enhanceColdEachTime(state, [&] {
    cv::resize(source, reduced, cv::Size(width / kFactor, height / kFactor), 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(reduced, blurred, cv::Size(kernelSize, kernelSize), kReducedDeviation, kReducedDeviation,
                     cv::BORDER_REPLICATE);
    cv::resize(blurred, back, source.size(), 0, 0, cv::INTER_LINEAR);
    gfx::PixelBuffer words = gfx::PixelBuffer::allocate(static_cast<std::size_t>(width) * height);
    cv::Mat out(height, width, CV_8UC4, words.data());
    cv::divide(source, back, out, 255);
    return gfx::Image::fromPixels(width, height, 1, std::move(words));
  });
}
BENCHMARK(BM_EnhancementFloor)->Args({1080, 1440})->Args({3264, 2448})->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The level in hundredths.
void BM_GaussBlur(benchmark::State& state) {
  const auto photo = benchPhoto(1080, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(gaussBlur(*photo, state.range(0) / 100.0));
}
BENCHMARK(BM_GaussBlur)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RotateToolPictureAt45Degrees(benchmark::State& state) {
  const auto photo = benchPhoto(1080, 1440);
  for (auto _ : state) benchmark::DoNotOptimize(PixRotateTool::buildImage(*photo, std::numbers::pi / 4));
}
BENCHMARK(BM_RotateToolPictureAt45Degrees)->Unit(benchmark::kMillisecond);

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
