// The class report's pie as the screen shows it: 210 × 210 with six slices, drawn at @2x
// one frame mid-reload (slices half grown) and once settled, and one redraw tick of the
// renderer (every wedge rebuilt from the angles shown).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "features/charts/PieChartView.h"
#include "features/charts/RenderView.h"
#include "fnd/RunLoop.h"
#include "gfx/Color.h"
#include "gfx/Image.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<PieChartView> sixSlicePie() {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  return PieChartView::initWithFrame(
      {0, 0, 210, 210}, {3, 5, 8, 4, 2, 1},
      {gfx::Color::rgb(238, 93, 48), gfx::Color::rgb(245, 108, 64), gfx::Color::rgb(255, 124, 27),
       gfx::Color::rgb(251, 140, 0), gfx::Color::rgb(255, 198, 0), gfx::Color::rgb(255, 220, 59)},
      {"S", "A", "B", "C", "D", "E"});
}

void BM_RenderPieMidReload(benchmark::State& state) {
  auto& clock = fnd::useManualClock();
  auto pie = sixSlicePie();
  pie->reloadChart();
  clock.advance(0.5s);
  for (auto _ : state) benchmark::DoNotOptimize(ui::Renderer::renderView(*pie, 2));
}
BENCHMARK(BM_RenderPieMidReload)->Unit(benchmark::kMillisecond);

void BM_RenderPieSettled(benchmark::State& state) {
  auto& clock = fnd::useManualClock();
  auto pie = sixSlicePie();
  pie->reloadChart();
  clock.advance(3s);
  for (auto _ : state) benchmark::DoNotOptimize(ui::Renderer::renderView(*pie, 2));
}
BENCHMARK(BM_RenderPieSettled)->Unit(benchmark::kMillisecond);

void BM_PieRedrawTick(benchmark::State& state) {
  auto& clock = fnd::useManualClock();
  auto pie = sixSlicePie();
  pie->reloadChart();
  clock.advance(0.5s);
  for (auto _ : state) pie->pieChart()->updateTimerFired();
}
BENCHMARK(BM_PieRedrawTick)->Unit(benchmark::kMicrosecond);

}  // namespace
