// Start-up to the first screenshot, step by step, as `quillor-sim --fresh --device iphone6`
// takes it with a script of `advance 0s`, `screenshot`: start the session, register the
// class-load hooks, launch (ending with the wait for the demo server, which reads its data
// on its own thread meanwhile), advance 0, render, encode. The app's singletons live for the
// process, so the cold steps run once a process (run the program repeatedly for medians);
// rendering and encoding then repeat warm, the encoder beside one libpng pass of the same
// pixels at the same compression level. Each step also counts the pages it touched first.
// The second start, as a parent starts it every day: 李静 signed in (her child 王小雨 linked),
// the guide seen, the in-process demo server answering, up to the children tab's first
// frame with its study rows. A process runs one start, so that one runs alone:
// --benchmark_filter=SignedIn.
#include <benchmark/benchmark.h>
#include <png.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "app/QuillorApp.h"
#include "features/child/QLChildActivityViewController.h"
#include "gfx/Image.h"
#include "gfx/ImageCodecs.h"
#include "kit/QLNavigationController.h"
#include "tests/e2e/SignedInSession.h"
#include "tools/sim/Options.h"
#include "tools/sim/Session.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"

namespace {

using Clock = std::chrono::steady_clock;

// The app's singletons live for the process: whichever start comes first is the only one.
bool startupBenchClaimStart() {
  static bool started = false;
  if (started) return false;
  started = true;
  return true;
}

// Milliseconds since `mark`, which moves on to now.
double startupBenchLap(Clock::time_point& mark) {
  auto now = Clock::now();
  double ms = std::chrono::duration<double, std::milli>(now - mark).count();
  mark = now;
  return ms;
}

// Pages first touched since `mark`, which moves on to now: on a virtual machine each costs
// a trap into the host, and unlike milliseconds their count does not vary with the load.
long startupBenchNewPages(long& mark) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  long pages = usage.ru_minflt - mark;
  mark = usage.ru_minflt;
  return pages;
}

struct FirstScreenshot {
  std::unique_ptr<sim::Session> session;
  std::shared_ptr<gfx::Image> frame;
  std::string png;
  // Milliseconds and new pages per step, in the order they run.
  std::vector<std::pair<const char*, double>> steps;
  std::vector<std::pair<std::string, double>> pages;
};

const FirstScreenshot& firstScreenshot() {
  static const FirstScreenshot first = [] {
    FirstScreenshot f;
    if (!startupBenchClaimStart()) throw std::logic_error("another start ran in this process");
    long pageMark = 0;
    startupBenchNewPages(pageMark);
    auto mark = Clock::now();
    auto step = [&](const char* name) {
      f.steps.emplace_back(name, startupBenchLap(mark));
      std::string counter(name);
      f.pages.emplace_back(counter.substr(0, counter.find('_')) + "_pages",
                           static_cast<double>(startupBenchNewPages(pageMark)));
    };
    std::string error;
    auto options = sim::Options::parse({"--fresh", "--device", "iphone6"}, error);
    f.session = sim::Session::start(*options, error);
    if (!f.session) throw std::runtime_error(error);
    step("start_ms");
    QLRegisterClassLoadHooks();
    step("hooks_ms");
    f.session->launch(QLMakeAppDelegate());
    step("launch_ms");
    f.session->driver().advance(fnd::Seconds(0));
    step("advance_ms");
    f.frame = ui::Renderer::renderScreen();
    step("render_ms");
    f.png = f.frame->encodePNG();
    step("encode_ms");
    return f;
  }();
  return first;
}

void BM_FirstScreenshot(benchmark::State& state) {
  const auto& first = firstScreenshot();
  double total = 0;
  for (const auto& [name, ms] : first.steps) {
    state.counters[name] = ms;
    total += ms;
  }
  for (const auto& [name, pages] : first.pages) state.counters[name] = pages;
  for (auto _ : state) state.SetIterationTime(total / 1000);
}
BENCHMARK(BM_FirstScreenshot)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RenderScreenWarm(benchmark::State& state) {
  firstScreenshot();
  for (auto _ : state) benchmark::DoNotOptimize(ui::Renderer::renderScreen());
}
BENCHMARK(BM_RenderScreenWarm)->Unit(benchmark::kMillisecond);

void BM_EncodeScreenPNG(benchmark::State& state) {
  const auto& frame = *firstScreenshot().frame;
  for (auto _ : state) benchmark::DoNotOptimize(frame.encodePNG());
  state.counters["bytes"] = static_cast<double>(firstScreenshot().png.size());
}
BENCHMARK(BM_EncodeScreenPNG)->Unit(benchmark::kMillisecond);

// The encoder with the screen's rows cut into 1, 2, 4 and 8 bands, one thread each.
void BM_EncodeScreenPNGInBands(benchmark::State& state) {
  const auto& frame = *firstScreenshot().frame;
  std::string png;
  for (auto _ : state) {
    png = gfx::codecs::encodePNGInBands(frame.argbPixels(), frame.pixelWidth(), frame.pixelHeight(),
                                        static_cast<int>(state.range(0)));
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_EncodeScreenPNGInBands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The reference for the encoder: libpng compressing straight RGBA already in memory, once,
// on one thread, into a buffer already big enough.
void BM_OneLibpngPassOfScreen(benchmark::State& state) {
  const auto& frame = *firstScreenshot().frame;
  const int w = frame.pixelWidth(), h = frame.pixelHeight();
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      gfx::Color c = frame.pixelColor(x, y);
      unsigned char* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      int i = 0;
      for (double v : {c.r, c.g, c.b, c.a}) p[i++] = static_cast<unsigned char>(v * 255 + 0.5);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> out(PNG_IMAGE_PNG_SIZE_MAX(image));
  png_alloc_size_t size = 0;
  for (auto _ : state) {
    size = out.size();
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
      state.SkipWithError("libpng failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_OneLibpngPassOfScreen)->Unit(benchmark::kMillisecond);

struct SignedInFirstFrame {
  std::unique_ptr<sim::Session> session;
  std::shared_ptr<gfx::Image> frame;
  std::size_t rows = 0;
  // Milliseconds per step, in the order they run.
  std::vector<std::pair<const char*, double>> steps;
};

std::size_t startupBenchStudyRows() {
  auto root = QLAppDelegate::current()->rootViewController();
  if (!root) return 0;
  const auto& screens = root->childActivityNavigationController()->viewControllers();
  auto children = screens.empty() ? nullptr : std::dynamic_pointer_cast<QLChildActivityViewController>(screens.front());
  return children ? children->recordTable()->numberOfRows(0) : 0;
}

// Null when another start ran first in this process.
const SignedInFirstFrame* signedInFirstFrame() {
  static const std::unique_ptr<SignedInFirstFrame> first = []() -> std::unique_ptr<SignedInFirstFrame> {
    if (!startupBenchClaimStart()) return nullptr;
    auto f = std::make_unique<SignedInFirstFrame>();
    auto mark = Clock::now();
    auto step = [&](const char* name) { f->steps.emplace_back(name, startupBenchLap(mark)); };
    std::string error;
    auto options = sim::Options::parse({"--fresh", "--device", "iphone6"}, error);
    f->session = startSignedInSession(*options, error);
    if (!f->session) throw std::runtime_error(error);
    step("start_ms");
    QLRegisterClassLoadHooks();
    step("hooks_ms");
    f->session->launch(QLMakeAppDelegate());
    step("launch_ms");
    f->session->driver().advance(fnd::Seconds(0));
    step("advance_ms");
    // The rows come over the loopback from the demo server's thread: the run loop takes
    // its replies, the clock following real time, as `wait` in a script does.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while ((f->rows = startupBenchStudyRows()) == 0) {
      if (Clock::now() > deadline) throw std::runtime_error("no study rows within 5 s");
      f->session->driver().wait(fnd::Seconds(0.001));
    }
    step("rows_ms");
    f->frame = ui::Renderer::renderScreen();
    step("render_ms");
    return f;
  }();
  return first.get();
}

void BM_SignedInFirstFrame(benchmark::State& state) {
  const auto* first = signedInFirstFrame();
  if (!first) {
    state.SkipWithError("one start a process: run alone with --benchmark_filter=SignedIn");
    return;
  }
  double total = 0;
  for (const auto& [name, ms] : first->steps) {
    state.counters[name] = ms;
    total += ms;
  }
  state.counters["rows"] = static_cast<double>(first->rows);
  for (auto _ : state) state.SetIterationTime(total / 1000);
}
BENCHMARK(BM_SignedInFirstFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
