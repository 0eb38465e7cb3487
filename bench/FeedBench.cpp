// The class feed: laying statuses out (what the global queue spends per page), a page from
// JSON text to layouts, and the main thread's share while the feed table scrolls.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <random>
#include <thread>

#include "features/feed/QLFeedStatusCellLayout.h"
#include "features/feed/QLFeedStatusCell.h"
#include "features/feed/QLFeedText.h"
#include "gfx/DrawOperation.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "ui/ImageView.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

// Texts of 0, 20, 140 and 800 characters: Chinese, mixed, with emoji and line breaks.
std::string feedBenchText(std::size_t length, std::mt19937& random) {
  static const std::vector<std::string> pieces = {"今天", "同学们", "口算接力赛", "表现非常棒", "，", "。", "Good job ",
                                                  "🎉", "\r\n", "请家长签字", "作业第12页", "运动会"};
  std::string text;
  std::size_t count = 0;
  while (count < length) {
    const std::string& piece = pieces[random() % pieces.size()];
    text += piece;
    count += piece.size() / 3 + 1;
  }
  return text;
}

fnd::Json feedBenchStatus(std::size_t index, bool detail, std::mt19937& random) {
  static const std::size_t lengths[] = {0, 20, 140, 800};
  fnd::Json status = {{"fragmentID", std::to_string(9000 - index)},
                      {"content", feedBenchText(lengths[index % 4], random)},
                      {"prizeNum", index % 3}};
  if (index % 2 == 0) {
    status["picture"] = "http://bench/p.jpg";
    status["picture_width"] = 750;
    status["picture_height"] = 500;
  }
  fnd::Json comments = fnd::Json::array();
  const std::size_t count = detail ? (index * 7) % 101 : index % 4;
  for (std::size_t c = 0; c < count; ++c) {
    comments.push_back({{"replyID", std::to_string(c)}, {"fromUserName", "刘芳"},
                        {"toUserName", c % 2 ? "王老师" : ""}, {"content", feedBenchText(lengths[c % 3], random)}});
  }
  status["comments"] = comments;
  return status;
}

std::vector<std::shared_ptr<QLFeedStatusModel>> feedBenchCorpus(bool detail) {
  std::mt19937 random(24);
  std::vector<std::shared_ptr<QLFeedStatusModel>> corpus;
  for (std::size_t i = 0; i < 40; ++i) {
    corpus.push_back(QLBaseModel::modelWithJson<QLFeedStatusModel>(feedBenchStatus(i, detail, random)));
  }
  return corpus;
}

// Args: width, detail (0/1), warm (0/1).
void BM_FeedLayoutPerStatus(benchmark::State& state) {
  const double width = static_cast<double>(state.range(0));
  const bool detail = state.range(1) != 0;
  const bool warm = state.range(2) != 0;
  auto corpus = feedBenchCorpus(detail);
  std::size_t i = 0;
  for (auto _ : state) {
    if (!warm) gfx::TextLayout::clearCache();
    benchmark::DoNotOptimize(QLFeedStatusCellLayout::initWithStatus(corpus[i++ % corpus.size()], detail, width));
  }
}
BENCHMARK(BM_FeedLayoutPerStatus)
    ->ArgsProduct({{320, 375, 414}, {0, 1}, {0, 1}})
    ->ArgNames({"width", "detail", "warm"});

void BM_FeedPageFromJsonText(benchmark::State& state) {
  std::mt19937 random(7);
  fnd::Json list = fnd::Json::array();
  for (std::size_t i = 0; i < 20; ++i) list.push_back(feedBenchStatus(i, false, random));
  const std::string text = fnd::Json{{"list", list}, {"hasMore", true}}.dump();
  for (auto _ : state) {
    gfx::TextLayout::clearCache();
    const fnd::Json payload = fnd::Json::parse(text);
    std::vector<std::shared_ptr<QLFeedStatusCellLayout>> layouts;
    for (auto& status : QLBaseModel::arrayOfModelsFromDictionaries<QLFeedStatusModel>(payload["list"])) {
      layouts.push_back(QLFeedStatusCellLayout::initWithStatus(status, false, 375));
    }
    benchmark::DoNotOptimize(layouts);
  }
}
BENCHMARK(BM_FeedPageFromJsonText);

// A table of 1,000 precomputed statuses, as the feed tab keeps them.
class FeedBenchRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::size_t numberOfRows(ui::TableView&, std::size_t) override { return layouts.size(); }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath p) override {
    auto cell = std::dynamic_pointer_cast<QLFeedStatusCell>(table.dequeueReusableCell(QLFeedStatusCell::kReuseIdentifier, p));
    cell->setLayout(layouts[p.row]);
    return cell;
  }
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath p) override { return layouts[p.row]->height(); }
  std::vector<std::shared_ptr<QLFeedStatusCellLayout>> layouts;
};

std::shared_ptr<FeedBenchRows> feedBenchRows() {
  auto rows = std::make_shared<FeedBenchRows>();
  auto corpus = feedBenchCorpus(false);
  for (std::size_t i = 0; i < 1000; ++i) {
    auto copy = std::static_pointer_cast<QLFeedStatusModel>(corpus[i % corpus.size()]->copy());
    copy->setPicture("");
    copy->setThumbnailPic("");  // no network in a benchmark
    rows->layouts.push_back(QLFeedStatusCellLayout::initWithStatus(copy, false, 375));
  }
  return rows;
}

std::shared_ptr<ui::TableView> feedBenchTable(const std::shared_ptr<FeedBenchRows>& rows) {
  auto table = std::make_shared<ui::TableView>(gfx::Rect{0, 0, 375, 667});
  table->registerCell(QLFeedStatusCell::kReuseIdentifier, [](const std::string& id) {
    return SimCommonCell::initWithStyle<QLFeedStatusCell>(ui::TableViewCellStyle::Default, id);
  });
  table->setDataSource(rows);
  table->setDelegate(rows);
  return table;
}

// 2,000 points a second in frames of 16.67 ms: about 33 points a frame, each drawn @2x as
// the screen would show it, so the counters include what drawing lays out.
void BM_FeedScrollFrame(benchmark::State& state) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto rows = feedBenchRows();
  auto table = feedBenchTable(rows);
  table->reloadData();
  const std::size_t measuredBefore = QLFeedText::mainThreadMeasureCount();
  const std::size_t laidOutBefore = gfx::TextLayout::mainThreadLayoutCount();
  double y = 0;
  const double end = table->contentSize().height - 667;
  for (auto _ : state) {
    y += 2000.0 / 60;
    if (y > end) y = 0;
    table->setContentOffset({0, y});
    benchmark::DoNotOptimize(ui::Renderer::renderView(*table, 2));
  }
  state.counters["texts measured on the main thread"] =
      static_cast<double>(QLFeedText::mainThreadMeasureCount() - measuredBefore);
  state.counters["text layouts made on the main thread"] =
      static_cast<double>(gfx::TextLayout::mainThreadLayoutCount() - laidOutBefore);
}
BENCHMARK(BM_FeedScrollFrame);

void BM_FeedReloadData(benchmark::State& state) {
  ui::Screen::setMain(ui::ScreenClass::iPhone6);
  auto rows = feedBenchRows();
  auto table = feedBenchTable(rows);
  for (auto _ : state) table->reloadData();
}
BENCHMARK(BM_FeedReloadData);

// A teacher's 2000×3000 photo in a feed cell's 375-point square @2x, aspect fill. Arg 0: the
// first frame of a picture just set (its copy of the cell's pixel size not made yet); 1: later
// frames (drawn from that copy); 2: the peer, a 750×1125 picture of the cell's pixel size;
// 3: later frames of a 1080×1440 picture, shrunk to 0.69 only (750×1000 in the cell).
void BM_DrawPictureInFeedCell(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  auto pixelsOf = [](int w, int h) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    return words;
  };
  auto view = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 375, 375});
  view->setContentMode(ui::ContentMode::ScaleAspectFill);
  view->setClipsToBounds(true);
  const auto photoPixels = pixelsOf(2000, 3000);
  if (kind == 2) view->setImage(gfx::Image::fromPixels(750, 1125, 1, pixelsOf(750, 1125)));
  if (kind == 1 || kind == 3) {
    const int width = kind == 1 ? 2000 : 1080;
    view->setImage(kind == 1 ? gfx::Image::fromPixels(2000, 3000, 1, photoPixels)
                             : gfx::Image::fromPixels(1080, 1440, 1, pixelsOf(1080, 1440)));
    // Until the copy is there (a build that makes none draws the photo on).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ui::Renderer::renderView(*view, 2)->drawing().back().image->pixelWidth() == width &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  for (auto _ : state) {
    if (kind == 0) {
      state.PauseTiming();
      view->setImage(gfx::Image::fromPixels(2000, 3000, 1, photoPixels));
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(ui::Renderer::renderView(*view, 2));
  }
}
BENCHMARK(BM_DrawPictureInFeedCell)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("frame")->Unit(benchmark::kMillisecond);

}  // namespace
