// Feed pictures from the demo server's own bytes: decoded and scaled to the feed's picture
// band at @2x on the global queue, as the image loader does, and handed to an image view on
// the main queue. The counter "main_us" is what the main thread spends per picture
// delivered; the rest of each iteration is the background work. A memory-cache hit, which
// completes on the caller's thread at once, is measured beside it.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>

#include "core/model/QLBaseModel.h"
#include "core/util/Image+QLResize.h"
#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLFeedStatusModel.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "fnd/Paths.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoServer.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "webimage/ImageDownloader.h"

namespace {

// The band a status with a picture of that size gets on an iPhone 6.
gfx::Size pictureBenchBand(int width, int height) {
  auto status = QLBaseModel::modelWithJson<QLFeedStatusModel>(
      fnd::Json{{"fragmentID", "1"}, {"content", ""}, {"picture", "http://bench/p.jpg"},
                {"picture_width", width}, {"picture_height", height}});
  return QLFeedStatusCellLayout::initWithStatus(status, false, 375)->picSize();
}

std::string pictureBenchBytes(int width, int height, const std::string& extension) {
  static DemoServer server;
  return server.feed()
      .picture("/resources/feed/1-" + std::to_string(width) + "x" + std::to_string(height) + "." + extension)
      .body;
}

// Args: width, height, format (0 JPEG, 1 WebP).
void BM_PictureDeliveredFromTheGlobalQueue(benchmark::State& state) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const std::string bytes = pictureBenchBytes(width, height, state.range(2) == 0 ? "jpg" : "webp");
  const gfx::Size band = pictureBenchBand(width, height);
  auto view = std::make_shared<ui::ImageView>(gfx::Rect{{0, 0}, band});
  double mainSeconds = 0;
  for (auto _ : state) {
    std::atomic<bool> delivered = false;
    fnd::globalQueue().async([&] {
      std::shared_ptr<const gfx::Image> image = gfx::Image::decode(bytes, 1);
      const float proportion = static_cast<float>(image->pixelWidth() / (band.width * 2));
      auto scaled = scaleImage(image, proportion);
      fnd::mainQueue().async([&, scaled] {
        const auto start = std::chrono::steady_clock::now();
        view->setImage(scaled);
        mainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        delivered = true;
      });
    });
    fnd::RunLoop::main().runUntil([&] { return delivered.load(); }, fnd::Seconds(60));
  }
  state.counters["main_us"] =
      benchmark::Counter(mainSeconds * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PictureDeliveredFromTheGlobalQueue)
    ->ArgsProduct({{750}, {500}, {0, 1}})
    ->ArgsProduct({{1080}, {1440}, {0, 1}})
    ->ArgsProduct({{2000}, {3000}, {0, 1}})
    ->ArgNames({"width", "height", "webp"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PictureMemoryCacheHit(benchmark::State& state) {
  fnd::Paths::setHome(std::filesystem::temp_directory_path() / "ql-picture-bench");
  auto& downloader = webimage::ImageDownloader::shared();
  const std::string url = "http://bench/hit.jpg";
  downloader.imageCache().storeImage(gfx::Image::decode(pictureBenchBytes(750, 500, "jpg"), 1), {},
                                     webimage::ImageCache::cacheKeyForURL(url), false);
  for (auto _ : state) {
    bool hit = false;
    downloader.downloadImage(url, nullptr,
                             [&](std::shared_ptr<gfx::Image> image, const fnd::OptionalError&,
                                 webimage::CacheType type, const std::string&) {
                               hit = image && type == webimage::CacheType::kMemory;
                             });
    if (!hit) state.SkipWithError("not a memory hit");
  }
}
BENCHMARK(BM_PictureMemoryCacheHit);

}  // namespace
