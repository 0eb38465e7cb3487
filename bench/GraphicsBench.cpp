// Text measuring and drawing: what the feed's precomputed layouts and every label cost.
#include <benchmark/benchmark.h>

#include "gfx/Context.h"
#include "gfx/TextLayout.h"

namespace {

// Built once on first call, so every benchmark uses the same string, in the system font at size
// 14.
const gfx::AttributedString& sixtyChineseCharacters() {
  static const gfx::AttributedString text(
      "今天我们学习了古诗《静夜思》，同学们都能熟练地背诵。老师还讲了诗人的故事，大家听得很认真。"
      "回家后请家长检查背诵情况。",
      gfx::TextAttributes{gfx::Font::systemFont(14), gfx::Color::black(), {}});
  return text;
}

// 345 points wide with unlimited height, so measuring gives the height the text takes when wrapped
// to that width.
const gfx::TextContainer kFeedWidth = [] {
  gfx::TextContainer container;
  container.size = {345, gfx::kUnlimited};
  return container;
}();

void BM_MeasureChineseCold(benchmark::State& state) {
  for (auto _ : state) {
    // Clearing the cache each iteration makes every measure lay the text out anew.
    gfx::TextLayout::clearCache();
    benchmark::DoNotOptimize(gfx::TextLayout::measure(sixtyChineseCharacters(), kFeedWidth));
  }
}
BENCHMARK(BM_MeasureChineseCold);

void BM_MeasureChineseCached(benchmark::State& state) {
  // This untimed measure fills the cache, so the loop times only the cached path.
  gfx::TextLayout::measure(sixtyChineseCharacters(), kFeedWidth);
  for (auto _ : state) {
    benchmark::DoNotOptimize(gfx::TextLayout::measure(sixtyChineseCharacters(), kFeedWidth));
  }
}
BENCHMARK(BM_MeasureChineseCached);

void BM_DrawChinese(benchmark::State& state) {
  gfx::Context context({375, 120}, 2);
  // Laid out once and untimed, so the loop times only the drawing.
  auto layout = gfx::TextLayout::make(sixtyChineseCharacters(), kFeedWidth);
  for (auto _ : state) layout->draw(context, {15, 10});
}
BENCHMARK(BM_DrawChinese);

}  // namespace
