// The image editor's heavy work on photos of 1080 × 1440 (and 3264 × 2448 for the
// enhancement): the enhancement (a blur of radius 50 and the divide blend), the utilities'
// blur at levels 0.25, 0.5 and 1, the rotate tool's picture at 45°, and the rectangle
// detector on a photo of a sheet.
#include <benchmark/benchmark.h>

#include <algorithm>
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

void BM_EnhancementChain(benchmark::State& state) {
  const auto photo = benchPhoto(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(SimImageEditorVC::enhancedImage(*photo));
}
BENCHMARK(BM_EnhancementChain)->Args({1080, 1440})->Args({3264, 2448})->Unit(benchmark::kMillisecond);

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
