// The request road's own work per call: signing a query and a body, turning a list reply
// into models, and the whole road of a reply from its bytes to models against a bare parse of
// the same bytes.
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <chrono>

#include <nlohmann/json.hpp>

#include "BenchHome.h"
#include "core/model/QLBaseModel.h"
#include "core/model/QLUser.h"
#include "core/net/QLCommonRequest.h"
#include "core/net/SimRequest.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"
#include "net/JsonResponseSerializer.h"
#include "net/Transport.h"

namespace {

using fnd::Json;

// The request road reads and keeps the app's settings.
const BenchHome benchHome;

// The common parameters and a page, as a list read sends them.
const Json& typicalQuery() {
  static const Json query = {
      {"source", "rAZIDIzidiv"},      {"version", "120"},
      {"appVersion", "1.2.0"},        {"buildVersion", "15"},
      {"platform", "iOS"},            {"appName", "DODorudo"},
      {"packageName", "com.orvane.quillor.parent"},
      {"channel", "App Store"},       {"deviceId", "6D92078A-8246-4BA4-AE5B-76104861E7DC"},
      {"deviceVersion", "9.3"},       {"deviceType", "iPhone 6"},
      {"token", "9f3c2a71d0b84e6f"},  {"page", 2}};
  return query;
}

const Json& typicalBody() {
  static const Json body = {
      {"min_id", "1024"},
      {"time_range", 3},
      {"content", "今天孩子在家完成了口算练习，正确率比上周提高了不少，谢谢老师的耐心指导！"}};
  return body;
}

void BM_SignQuery(benchmark::State& state) {
  SimRequest manager;
  for (auto _ : state) {
    Json query = typicalQuery();
    benchmark::DoNotOptimize(manager.queryStrAddSaltForQueryParam(query));
  }
}
BENCHMARK(BM_SignQuery);

void BM_SignBody(benchmark::State& state) {
  SimRequest manager;
  for (auto _ : state) {
    Json body = typicalBody();
    benchmark::DoNotOptimize(manager.postStrAddSaltForPostParam(body));
  }
}
BENCHMARK(BM_SignBody);

// A list reply of `users` parents, as the server writes it (about 210 bytes a user).
std::string listReplyText(int users) {
  Json list = Json::array();
  for (int i = 0; i < users; ++i) {
    list.push_back({{"userID", std::to_string(100000 + i)},
                    {"parentID", 5000 + i},
                    {"userName", "家长" + std::to_string(i)},
                    {"loginName", "parent" + std::to_string(i)},
                    {"headPhoto", "http://img.test/avatar/" + std::to_string(i) + ".jpg"},
                    {"sex", i % 2},
                    {"birthDay", 19850101 + i},
                    {"existStudent", i % 3 == 0},
                    {"hasbindStudent", "1"},
                    {"mobile", "138" + std::to_string(10000000 + i)}});
  }
  return Json{{"code", 99999}, {"data", {{"list", list}}}}.dump();
}

void BM_MapListReplyToModels(benchmark::State& state) {
  const Json reply = Json::parse(listReplyText(200));
  for (auto _ : state) {
    auto models = QLBaseModel::arrayOfModelsFromDictionaries<QLUser>(reply["data"]["list"]);
    benchmark::DoNotOptimize(models.data());
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_MapListReplyToModels);

// 19, 200 and 5000 users: a 4 KB, a 42 KB and a 1 MB reply.
void replySizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(19)->Arg(200)->Arg(5000);
}

// The peer: nlohmann's parse of the same bytes, nothing else.
void BM_RawParse(benchmark::State& state) {
  const std::string text = listReplyText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["reply_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RawParse)->Apply(replySizes);

// What logging a reply costs where it was parsed: the redacted head of 4 KB, and the log's own
// pass over that line.
void BM_RedactedReplyHead(benchmark::State& state) {
  const Json reply = Json::parse(listReplyText(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(fnd::redactedHead(reply, 4097));
}
BENCHMARK(BM_RedactedReplyHead)->Apply(replySizes);

void BM_RedactedLogLine(benchmark::State& state) {
  const std::string line = fnd::redactedHead(Json::parse(listReplyText(200)), 4096).text;
  for (auto _ : state) benchmark::DoNotOptimize(fnd::redactedText(line));
}
BENCHMARK(BM_RedactedLogLine);

// The app's parse of a reply (status, type and depth checks included), in the same loop.
void BM_SerializerParse(benchmark::State& state) {
  net::HttpResponse response;
  response.statusCode = 200;
  response.headers.emplace_back("Content-Type", "application/json");
  response.body = listReplyText(static_cast<int>(state.range(0)));
  net::JsonResponseSerializer serializer;
  for (auto _ : state) {
    Json object;
    benchmark::DoNotOptimize(serializer.parse(response, object));
  }
}
BENCHMARK(BM_SerializerParse)->Apply(replySizes);

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Answers every request with the same reply from another thread, as the network's would, and
// notes when it handed the bytes over.
class AnsweringTransport final : public net::Transport {
 public:
  explicit AnsweringTransport(std::string body) : body_(std::move(body)) {}

  std::shared_ptr<Task> start(net::HttpRequest request, Handlers handlers) override {
    fnd::globalQueue().async([this, url = request.url, handlers = std::move(handlers)] {
      net::HttpResponse response;
      response.statusCode = 200;
      response.url = url;
      response.headers.emplace_back("Content-Type", "application/json");
      response.body = body_;
      answeredAt = steadySeconds();
      handlers.completion(std::move(response), std::nullopt);
    });
    return std::make_shared<Unstoppable>();
  }

  std::atomic<double> answeredAt{0};

 private:
  struct Unstoppable final : Task {
    void cancel() override {}
  };
  std::string body_;
};

// A list read through the app's request class, from the moment its bytes are handed to the
// client to the models on the main thread (the iteration's time), beside the main thread's
// CPU time for the reply outside the caller's mapping ("main_base_us").
void BM_ReplyRoad(benchmark::State& state) {
  fnd::LogCapture quiet;
  auto transport = std::make_shared<AnsweringTransport>(listReplyText(static_cast<int>(state.range(0))));
  SimRequest::setTransport(transport);
  SimRequest::setServerAddress("http://api.test");
  double mainShare = 0;
  double mapping = 0;
  for (auto _ : state) {
    bool done = false;
    double cpuAfterSend = 0;
    double doneAt = 0;
    QLCommonRequest::requestPathQueryParam(
        "/parent/list", std::nullopt, Json{{"page", 1}},
        [&](const std::shared_ptr<SimRequest>&, const Json& payload) {
          const double cpuAtSuccess = threadSeconds();
          auto models = QLBaseModel::arrayOfModelsFromDictionaries<QLUser>(payload["list"]);
          benchmark::DoNotOptimize(models.data());
          mapping += threadSeconds() - cpuAtSuccess;
          doneAt = steadySeconds();
          done = true;
        },
        [&](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
          state.SkipWithError(error.description.c_str());
          done = true;
        });
    cpuAfterSend = threadSeconds();
    fnd::RunLoop::main().runUntil([&] { return done; }, fnd::Seconds(30));
    // Everything the main thread did for the reply but the mapping: its delivery, the hooks,
    // and letting the reply go.
    mainShare += threadSeconds() - cpuAfterSend;
    state.SetIterationTime(doneAt - transport->answeredAt.load());
  }
  SimRequest::setTransport(nullptr);
  const auto n = static_cast<double>(state.iterations());
  state.counters["main_base_us"] = (mainShare - mapping) / n * 1e6;
  state.counters["map_us"] = mapping / n * 1e6;
}
BENCHMARK(BM_ReplyRoad)->Apply(replySizes)->UseManualTime();

}  // namespace
