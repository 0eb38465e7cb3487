// The class feed at scale, as a parent with a long feed meets it: the demo parent signed in
// against a quillor-demo-server run with --large-feed N (default 1,000; QUILLOR_BENCH_STATUSES
// sets it) in a process of its own, so the pictures it draws stay out of this process's
// memory. The feed tab is scrolled to its end by finger drags, the screen rendered after
// every finger move (iPhone 6, @2x). A frame is the move, the run loop's due work and the
// render. Reported: peak RSS, the share of frames over 8.3 and 16.7 ms, the mean and worst
// frame (in wall time, and as the main thread's processor time, cpu_*, which a loaded
// machine leaves as it is), and the text layouts made on the main thread while scrolling (the
// screen's first frame comes before). Then the feed screen rendered with a loading spinner
// showing and without, and the photo browser paging 50 large photos.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuillorBuildPaths.h"
#include "app/QLAppDelegate.h"
#include "app/QLRootViewController.h"
#include "app/QuillorApp.h"
#include "core/model/QLConfigService.h"
#include "features/feed/QLFeedStatusViewController.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "gfx/PictureMemory.h"
#include "gfx/TextLayout.h"
#include "kit/QLNavigationController.h"
#include "kit/SimLoading.h"
#include "media/SimPhotoBrowser.h"
#include "media/SimPhotoModel.h"
#include "tests/e2e/SignedInSession.h"
#include "tests/e2e/SimScript.h"
#include "tools/sim/Session.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/TableView.h"
#include "webimage/ImageDownloader.h"

namespace {

using Clock = std::chrono::steady_clock;

double peakRSSMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// A quillor-demo-server of its own, stopped with the process.
class LargeFeedServer {
 public:
  explicit LargeFeedServer(int statuses) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the benchmark, however it ends
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      const std::string binary = std::string(QUILLOR_TEST_BINARY_DIR) + "/tools/demo-server/quillor-demo-server";
      const std::string count = std::to_string(statuses);
      execl(binary.c_str(), binary.c_str(), "--port", "0", "--large-feed", count.c_str(), nullptr);
      _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[256] = {};
    if (!lines || !std::fgets(line, sizeof line, lines)) throw std::runtime_error("demo server did not start");
    std::string text = line;
    const std::string prefix = "listening on ";
    if (text.rfind(prefix, 0) != 0) throw std::runtime_error("demo server: " + text);
    url_ = text.substr(prefix.size());
    while (!url_.empty() && (url_.back() == '\n' || url_.back() == '\r')) url_.pop_back();
  }
  ~LargeFeedServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& url() const { return url_; }

 private:
  pid_t pid_ = -1;
  std::string url_;
};

struct FeedSession {
  std::unique_ptr<LargeFeedServer> server;
  std::unique_ptr<sim::Session> session;
  int statuses = 0;

  std::shared_ptr<QLFeedStatusViewController> feedScreen() const {
    auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
    return std::dynamic_pointer_cast<QLFeedStatusViewController>(stack->viewControllers().front());
  }
};

FeedSession& feedSession() {
  static FeedSession* opened = [] {
    auto* s = new FeedSession();
    const char* count = std::getenv("QUILLOR_BENCH_STATUSES");
    s->statuses = count ? std::atoi(count) : 1000;
    s->server = std::make_unique<LargeFeedServer>(s->statuses);
    std::string error;
    auto options = sim::Options::parse({"--fresh", "--device", "iphone6", "--server", s->server->url()}, error);
    if (!options) throw std::runtime_error(error);
    s->session = startSignedInSession(*options, error);
    if (!s->session) throw std::runtime_error(error);
    QLRegisterClassLoadHooks();
    s->session->launch(QLMakeAppDelegate());
    if (!fnd::RunLoop::main().runUntil(
            [] { return QLConfigService::sharedConfigService().configModel() != nullptr; }, fnd::Seconds(60))) {
      throw std::runtime_error("no configuration");
    }
    error = runSimScript(s->session->driver(), "tap \"动态\"\nadvance 1s\n");
    if (!error.empty()) throw std::runtime_error(error);
    if (!fnd::RunLoop::main().runUntil([s] { return s->feedScreen()->feedListView()->numberOfRows(0) > 0; },
                                       fnd::Seconds(60))) {
      throw std::runtime_error("the feed did not load");
    }
    s->session->driver().advance(fnd::Seconds(1));
    return s;
  }();
  return *opened;
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The calling thread's processor time: on a loaded machine a frame's wall time holds the
// waits for a core too, which this leaves out.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct FrameTimes {
  std::vector<double> sorted;
  double mean = 0;

  explicit FrameTimes(std::vector<double> frames) : sorted(std::move(frames)) {
    std::sort(sorted.begin(), sorted.end());
    for (double f : sorted) mean += f;
    if (!sorted.empty()) mean /= sorted.size();
  }
  double worst() const { return sorted.empty() ? 0 : sorted.back(); }
  double shareOver(double ms) const {
    return sorted.empty() ? 0.0
                          : static_cast<double>(sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), ms)) /
                                sorted.size();
  }
};

void BM_ScrollLargeFeedToItsEnd(benchmark::State& state) {
  FeedSession& feed = feedSession();
  auto& app = ui::Application::shared();
  auto& driver = feed.session->driver();
  auto table = feed.feedScreen()->feedListView();
  const fnd::Seconds frame(1.0 / 60);
  constexpr int kMovesPerDrag = 20;
  constexpr double kDragLength = 600;
  std::vector<double> frames, frameProcessorTimes;
  // The screen as it opens, before the scroll: its bars' texts are laid out on its first
  // frame, and only the scroll is counted and timed.
  ui::Renderer::renderScreen();
  const std::size_t layoutsBefore = gfx::TextLayout::mainThreadLayoutCount();
  for (auto _ : state) {
    int stalls = 0;
    while (true) {
      fnd::Seconds t = fnd::Clock::current().now();
      const gfx::Point from{187, 560};
      app.sendTouch(1, ui::TouchPhase::Began, from, t);
      for (int i = 1; i <= kMovesPerDrag; ++i) {
        const auto start = Clock::now();
        const double processorStart = threadMilliseconds();
        driver.advance(frame);
        t = fnd::Clock::current().now();
        app.sendTouch(1, ui::TouchPhase::Moved, {from.x, from.y - kDragLength * i / kMovesPerDrag}, t);
        benchmark::DoNotOptimize(ui::Renderer::renderScreen());
        frames.push_back(millisecondsSince(start));
        frameProcessorTimes.push_back(threadMilliseconds() - processorStart);
      }
      // Held still before lifting, so the table does not glide on between drags.
      driver.advance(fnd::Seconds(0.2));
      t = fnd::Clock::current().now();
      app.sendTouch(1, ui::TouchPhase::Moved, {from.x, from.y - kDragLength}, t);
      app.sendTouch(1, ui::TouchPhase::Ended, {from.x, from.y - kDragLength}, t);
      driver.advance(fnd::Seconds(0.5));
      const double bottom = table->contentSize().height - table->bounds().height();
      if (std::getenv("QUILLOR_BENCH_TRACE")) {
        std::fprintf(stderr, "offset %.0f of %.0f, %zu rows\n", table->contentOffset().y, bottom, table->numberOfRows(0));
      }
      if (table->contentOffset().y < bottom - 1) continue;
      const std::size_t rows = table->numberOfRows(0);
      if (rows >= static_cast<std::size_t>(feed.statuses)) break;
      // At the end of what is loaded: the next page comes over the network, not timed.
      if (!fnd::RunLoop::main().runUntil([&] { return table->numberOfRows(0) > rows; }, fnd::Seconds(5)) &&
          ++stalls > 20) {
        break;
      }
      driver.advance(fnd::Seconds(0.5));
    }
  }
  const FrameTimes wall(frames), processor(frameProcessorTimes);
  state.counters["statuses"] = static_cast<double>(table->numberOfRows(0));
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["mean_ms"] = wall.mean;
  state.counters["worst_ms"] = wall.worst();
  state.counters["over_8.3ms"] = wall.shareOver(8.3);
  state.counters["over_16.7ms"] = wall.shareOver(16.7);
  state.counters["cpu_mean_ms"] = processor.mean;
  state.counters["cpu_worst_ms"] = processor.worst();
  state.counters["cpu_over_8.3ms"] = processor.shareOver(8.3);
  state.counters["cpu_over_16.7ms"] = processor.shareOver(16.7);
  state.counters["peak_rss_MiB"] = peakRSSMiB();
  state.counters["main_thread_text_layouts"] =
      static_cast<double>(gfx::TextLayout::mainThreadLayoutCount() - layoutsBefore);
}
BENCHMARK(BM_ScrollLargeFeedToItsEnd)->Iterations(1)->Unit(benchmark::kMillisecond);

// The feed screen as it stands after the scroll, with the loading spinner over it and without.
void BM_RenderFeedScreen(benchmark::State& state) {
  FeedSession& feed = feedSession();
  const bool spinner = state.range(0) != 0;
  auto view = feed.feedScreen()->view();
  if (spinner) SimLoading::showLoading("加载中...", view);
  feed.session->driver().advance(fnd::Seconds(1));
  for (auto _ : state) benchmark::DoNotOptimize(ui::Renderer::renderScreen());
  if (spinner) SimLoading::dismissInView(view);
  feed.session->driver().advance(fnd::Seconds(1));
}
BENCHMARK(BM_RenderFeedScreen)->Arg(0)->Arg(1)->ArgName("spinner")->Unit(benchmark::kMillisecond);

double currentRSSMiB() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Bytes malloc holds free rather than giving them back to the system.
double heapKeptFreeMiB() { return mallinfo2().fordblks / double(1 << 20); }

// The photo browser paging 50 photos of 3264×2448 (drawn by the demo server), each page
// shown once its picture has loaded, then closed. Run it alone (--benchmark_filter) for a
// peak of its own: the RSS of the first screen once its pictures are in (the reference),
// the peak, and the RSS after the browser closes.
void BM_PhotoBrowserPaging50Photos(benchmark::State& state) {
  FeedSession& feed = feedSession();
  auto& driver = feed.session->driver();
  auto stack = QLAppDelegate::current()->rootViewController()->classNewsNavigationController();
  fnd::RunLoop::main().runUntil([] { return webimage::ImageDownloader::shared().runningDownloads() == 0; },
                                fnd::Seconds(60));
  driver.advance(fnd::Seconds(1));
  ui::Renderer::renderScreen();
  const double before = currentRSSMiB();
  const double picturesBefore = gfx::PictureMemory::bytes() / double(1 << 20);
  double atEnd = 0, afterClose = 0, picturesAfterClose = 0, heapFreeAfterClose = 0;
  for (auto _ : state) {
    std::vector<SimPhotoBrowser::Content> photos;
    for (int i = 0; i < 50; ++i) {
      photos.push_back(feed.server->url() + "/resources/feed/" + std::to_string(7000 + i) + "-3264x2448.jpg");
    }
    auto browser = std::make_shared<SimPhotoBrowser>(photos, 0);
    stack->pushViewController(browser, false);
    driver.advance(fnd::Seconds(1));
    for (std::size_t i = 0; i < photos.size(); ++i) {
      fnd::RunLoop::main().runUntil(
          [&] {
            auto model = browser->photoModels().size() > i ? browser->photoModels()[i] : nullptr;
            return model && model->loadedImage();
          },
          fnd::Seconds(60));
      driver.advance(fnd::Seconds(0.1));
      benchmark::DoNotOptimize(ui::Renderer::renderScreen());
      browser->gotoNextPage();
      driver.advance(fnd::Seconds(0.1));
    }
    atEnd = currentRSSMiB();
    stack->popViewController(false);
    browser.reset();
    driver.advance(fnd::Seconds(1));
    benchmark::DoNotOptimize(ui::Renderer::renderScreen());
    afterClose = currentRSSMiB();
    picturesAfterClose = gfx::PictureMemory::bytes() / double(1 << 20);
    heapFreeAfterClose = heapKeptFreeMiB();
  }
  state.counters["rss_first_screen_MiB"] = before;
  state.counters["peak_rss_MiB"] = peakRSSMiB();
  state.counters["rss_at_last_photo_MiB"] = atEnd;
  state.counters["rss_after_close_MiB"] = afterClose;
  state.counters["pictures_first_screen_MiB"] = picturesBefore;
  state.counters["pictures_after_close_MiB"] = picturesAfterClose;
  state.counters["heap_kept_free_after_close_MiB"] = heapFreeAfterClose;
}
BENCHMARK(BM_PhotoBrowserPaging50Photos)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
