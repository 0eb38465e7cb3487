// A signed-in launch to the children tab drawn, as `quillor-sim` takes it with the demo
// parent signed in: start the session (its demo server in-process), register the hooks,
// launch, advance 0, render. Then the root screen rendered warm. The screen class is fixed
// per process: QUILLOR_BENCH_DEVICE picks it (iphone6 at @2x by default, iphone6plus for
// @3x), so run the program once per scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/QuillorApp.h"
#include "gfx/Image.h"
#include "tests/e2e/SignedInSession.h"
#include "tools/sim/Options.h"
#include "tools/sim/Session.h"
#include "ui/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct SignedInLaunch {
  std::unique_ptr<sim::Session> session;
  double launchToFirstFrameMs = 0;
  double scale = 0;
};

const SignedInLaunch& signedInLaunch() {
  static const SignedInLaunch launched = [] {
    SignedInLaunch l;
    const char* device = std::getenv("QUILLOR_BENCH_DEVICE");
    std::string error;
    auto options = sim::Options::parse({"--fresh", "--device", device ? device : "iphone6"}, error);
    if (!options) throw std::runtime_error(error);
    const auto start = Clock::now();
    l.session = startSignedInSession(*options, error);
    if (!l.session) throw std::runtime_error(error);
    QLRegisterClassLoadHooks();
    l.session->launch(QLMakeAppDelegate());
    l.session->driver().advance(fnd::Seconds(0));
    auto frame = ui::Renderer::renderScreen();
    l.launchToFirstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    l.scale = frame->scale();
    return l;
  }();
  return launched;
}

void BM_SignedInLaunchToChildrenTab(benchmark::State& state) {
  const auto& launched = signedInLaunch();
  state.counters["scale"] = launched.scale;
  for (auto _ : state) state.SetIterationTime(launched.launchToFirstFrameMs / 1000);
}
BENCHMARK(BM_SignedInLaunchToChildrenTab)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RenderRootScreen(benchmark::State& state) {
  const auto& launched = signedInLaunch();
  // Past the splash: the root alone.
  launched.session->driver().advance(fnd::Seconds(1));
  state.counters["scale"] = launched.scale;
  for (auto _ : state) benchmark::DoNotOptimize(ui::Renderer::renderScreen());
}
BENCHMARK(BM_RenderRootScreen)->Unit(benchmark::kMillisecond);

}  // namespace
