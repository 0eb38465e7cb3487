// The first paint of a page: the app's web view from loadRequest() to the page's picture in
// its layer, against a bare WebKitGTK program that loads the same page (the learning park's
// "口算能力提升计划", from the demo server over the loopback) into a web view of the same size
// and zoom and takes its snapshot once the load has finished. A picture is the page's once
// its "课程介绍" heading shows in it. The counters are each side's median and their ratio:
// both sides run alternately in each iteration, so load on the machine falls on both.
//
// - BM_PageStartCold: the first page of a process, the engine's start included (a private
//   display, GTK, the web context and the engine's processes; the engine is linked in, as
//   in the app). Each side runs in a fresh child process of this one, which has not started
//   GTK itself, so run this benchmark first (the default order does).
// - BM_PageStartPrestarted: the engine up and one page started ahead with its web process
//   answering: the app's by WebView::startEngineWhenIdle at the loop's idle moments, the
//   bare program's by a view made and asked for a script's value. Untimed; then the load.
// - BM_PageStartEngineUp: the engine up, no page started ahead: a new view's own web
//   process is part of its first paint, for both. What the start ahead saves.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchHome.h"
#include "fnd/RunLoop.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoServer.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "webview/PrivateDisplay.h"
#include "webview/WebView.h"

namespace {

using Steady = std::chrono::steady_clock;

// The app's engine keeps its data in the app's home, the bare program's in the XDG folders.
const BenchHome benchHome(true);

// An iPhone 6's screen below its bars, in points; pages show at its scale of 2.
constexpr int kPageWidth = 375;
constexpr int kPageHeight = 603;
constexpr int kPageScale = 2;

double millisecondsBetween(Steady::time_point start, Steady::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

const std::string& pageStartBenchURL() {
  static DemoServer server;
  static const std::string url = [] {
    server.start();
    return server.baseURL() + "/learning/pages/plan.html";
  }();
  return url;
}

// Whether premultiplied ARGB words, `stride` words a row, show the page: a few pixels of its
// headings' blue (#27b8f4) in full.
bool pageStartBenchShowsPage(const std::uint32_t* words, int width, int height, int stride) {
  int blue = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t w = words[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + x];
      auto near = [](std::uint32_t value, int target) { return std::abs(static_cast<int>(value & 0xff) - target) <= 8; };
      if ((w >> 24) == 0xff && near(w >> 16, 0x27) && near(w >> 8, 0xb8) && near(w, 0xf4) && ++blue >= 20) return true;
    }
  }
  return false;
}

// The app: a web view as the park's item screen makes it, from loadRequest() to the first
// picture in its layer that shows the page. Milliseconds, or -1.
double appPageStart(const std::string& url) {
  const auto start = Steady::now();
  auto view = std::make_shared<webview::WebView>(gfx::Rect{0, 0, kPageWidth, kPageHeight});
  webview::WebRequest request;
  request.url = url;
  view->loadRequest(request);
  std::shared_ptr<const gfx::Image> seen;
  Steady::time_point shown;
  const bool painted = fnd::RunLoop::main().runUntil([&] {
    auto contents = view->layer()->contents();
    if (contents == seen) return false;
    shown = Steady::now();
    seen = contents;
    return contents && pageStartBenchShowsPage(contents->argbPixels(), contents->pixelWidth(),
                                                contents->pixelHeight(), contents->pixelWidth());
  }, fnd::Seconds(60));
  return painted ? millisecondsBetween(start, shown) : -1;
}

// The bare program's web view, in the offscreen window that owns it, in WebKit's default
// context, with the settings the app's engine starts with.
struct BarePage {
  WebKitWebView* web = nullptr;
  GtkWidget* window = nullptr;
  bool finished = false;
};

void bareIterateUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

std::unique_ptr<BarePage> bareMakePage() {
  ::setenv("NO_AT_BRIDGE", "1", 1);
  ::setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  if (!webview::ensureDisplay() || !gtk_init_check(nullptr, nullptr)) return nullptr;
  auto page = std::make_unique<BarePage>();
  page->web = WEBKIT_WEB_VIEW(webkit_web_view_new());
  webkit_web_view_set_zoom_level(page->web, kPageScale);
  GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(page->web, &clear);
  g_signal_connect(page->web, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event == WEBKIT_LOAD_FINISHED) static_cast<BarePage*>(data)->finished = true;
                   }),
                   page.get());
  page->window = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(page->window), GTK_WIDGET(page->web));
  gtk_widget_set_size_request(GTK_WIDGET(page->web), kPageWidth * kPageScale, kPageHeight * kPageScale);
  gtk_widget_show_all(page->window);
  return page;
}

void bareDestroyPage(std::unique_ptr<BarePage> page) {
  if (page) gtk_widget_destroy(page->window);
}

// The bare program's start ahead: its view's web process started and answering.
void bareStartAhead(BarePage& page) {
  bool answered = false;
  webkit_web_view_evaluate_javascript(
      page.web, "0", -1, nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
          g_object_unref(value);
        }
        *static_cast<bool*>(data) = true;
      },
      &answered);
  bareIterateUntil([&] { return answered; });
}

// The bare program's load: the page, then its snapshot once loaded. Milliseconds, or -1.
double bareLoad(BarePage& page, const std::string& url, Steady::time_point start) {
  page.finished = false;
  webkit_web_view_load_uri(page.web, url.c_str());
  bareIterateUntil([&] { return page.finished; });
  cairo_surface_t* snapshot = nullptr;
  bool taken = false;
  struct Taking {
    cairo_surface_t** snapshot;
    bool* taken;
  } taking{&snapshot, &taken};
  webkit_web_view_get_snapshot(
      page.web, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* taking = static_cast<Taking*>(data);
        *taking->snapshot = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        *taking->taken = true;
      },
      &taking);
  bareIterateUntil([&] { return taken; });
  const auto shown = Steady::now();
  bool painted = false;
  if (snapshot && cairo_surface_get_type(snapshot) == CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_surface_flush(snapshot);
    painted = pageStartBenchShowsPage(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(snapshot)),
                                      cairo_image_surface_get_width(snapshot), cairo_image_surface_get_height(snapshot),
                                      cairo_image_surface_get_stride(snapshot) / 4);
  }
  if (snapshot) cairo_surface_destroy(snapshot);
  return painted ? millisecondsBetween(start, shown) : -1;
}

// The bare program from its view's making (and GTK's start, the first time) to the picture.
double barePageStart(const std::string& url) {
  const auto start = Steady::now();
  auto page = bareMakePage();
  if (!page) return -1;
  const double ms = bareLoad(*page, url, start);
  bareDestroyPage(std::move(page));
  return ms;
}

double bareStartedPageLoad(const std::string& url) {
  auto page = bareMakePage();
  if (!page) return -1;
  bareStartAhead(*page);
  const double ms = bareLoad(*page, url, Steady::now());
  bareDestroyPage(std::move(page));
  return ms;
}

// Runs `pageStart` in a child process of this one, which has started no engine: its
// milliseconds, or -1.
double inFreshProcess(double (*pageStart)(const std::string&), const std::string& url) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const double ms = pageStart(url);
    [[maybe_unused]] auto written = ::write(fds[1], &ms, sizeof ms);
    // No exit handlers: the display server and the engine's processes end with this one.
    ::_exit(0);
  }
  ::close(fds[1]);
  double ms = -1;
  if (pid < 0 || ::read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  ::close(fds[0]);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return ms;
}

// Medians: on a shared machine a few starts wait for a core far longer than the rest.
double pageStartBenchMedian(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// Runs the app's side and the bare program's alternately each iteration, and reports
// their medians and ratio.
void pageStartBenchPairs(benchmark::State& state, const std::function<double()>& app,
                         const std::function<double()>& bare) {
  std::vector<double> appMs;
  std::vector<double> bareMs;
  for (auto _ : state) {
    const double a = app();
    const double b = bare();
    if (a < 0 || b < 0) {
      state.SkipWithError(a < 0 ? "the app's view showed no page" : "the bare view showed no page");
      return;
    }
    appMs.push_back(a);
    bareMs.push_back(b);
  }
  const double appMedian = pageStartBenchMedian(appMs);
  const double bareMedian = pageStartBenchMedian(bareMs);
  state.counters["app_ms"] = appMedian;
  state.counters["bare_ms"] = bareMedian;
  state.counters["ratio"] = bareMedian > 0 ? appMedian / bareMedian : 0;
}

void BM_PageStartCold(benchmark::State& state) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  const std::string& url = pageStartBenchURL();
  pageStartBenchPairs(state, [&] { return inFreshProcess(&appPageStart, url); },
                      [&] { return inFreshProcess(&barePageStart, url); });
}
BENCHMARK(BM_PageStartCold)->Unit(benchmark::kMillisecond)->Iterations(10);

// Both engines up, each side's network process started by a page of its own.
void pageStartBenchEnginesUp(const std::string& url) {
  static const bool up = [&] { return appPageStart(url) >= 0 && barePageStart(url) >= 0; }();
  (void)up;
}

void BM_PageStartPrestarted(benchmark::State& state) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  const std::string& url = pageStartBenchURL();
  pageStartBenchEnginesUp(url);
  pageStartBenchPairs(
      state,
      [&] {
        webview::WebView::startEngineWhenIdle({kPageWidth, kPageHeight});
        if (!fnd::RunLoop::main().runUntil([] { return webview::WebView::engineState().pageReady; }, fnd::Seconds(60))) {
          return -1.0;
        }
        return appPageStart(url);
      },
      [&] { return bareStartedPageLoad(url); });
}
BENCHMARK(BM_PageStartPrestarted)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PageStartEngineUp(benchmark::State& state) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  const std::string& url = pageStartBenchURL();
  pageStartBenchEnginesUp(url);
  pageStartBenchPairs(state, [&] { return appPageStart(url); }, [&] { return barePageStart(url); });
}
BENCHMARK(BM_PageStartEngineUp)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
