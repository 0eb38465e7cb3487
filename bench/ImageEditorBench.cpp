// The image editor's heavy work on a photo of 1080 × 1440: the enhancement (a blur of radius
// 50 and the divide blend), the utilities' blur at level 1, and the rotate tool's picture at 45°.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "gfx/Image.h"
#include "media/Image+Utility.h"
#include "media/PixRotateTool.h"
#include "media/SimImageEditorVC.h"

namespace {

// Opaque, with detail everywhere (a hashed texture), as a photo has: no filter can take a
// shortcut over flat areas.
std::shared_ptr<gfx::Image> benchPhoto() {
  std::vector<std::uint32_t> words(1080 * 1440);
  std::uint32_t state = 2463534242u;
  for (auto& word : words) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    word = 0xFF000000u | (state & 0x00FFFFFFu);
  }
  return gfx::Image::fromPixels(1080, 1440, 1, std::move(words));
}

void BM_EnhancementChain(benchmark::State& state) {
  const auto photo = benchPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(SimImageEditorVC::enhancedImage(*photo));
}
BENCHMARK(BM_EnhancementChain)->Unit(benchmark::kMillisecond);

void BM_GaussBlurLevelOne(benchmark::State& state) {
  const auto photo = benchPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(gaussBlur(*photo, 1));
}
BENCHMARK(BM_GaussBlurLevelOne)->Unit(benchmark::kMillisecond);

void BM_RotateToolPictureAt45Degrees(benchmark::State& state) {
  const auto photo = benchPhoto();
  for (auto _ : state) benchmark::DoNotOptimize(PixRotateTool::buildImage(*photo, std::numbers::pi / 4));
}
BENCHMARK(BM_RotateToolPictureAt45Degrees)->Unit(benchmark::kMillisecond);

}  // namespace
