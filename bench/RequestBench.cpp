// The request road's own work per call: signing a query and a body, and turning a list
// reply into models.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "core/model/QLBaseModel.h"
#include "core/model/QLUser.h"
#include "core/net/SimRequest.h"

namespace {

using fnd::Json;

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

void BM_MapListReplyToModels(benchmark::State& state) {
  Json list = Json::array();
  for (int i = 0; i < 200; ++i) {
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
  const Json reply = Json::parse(Json{{"code", 99999}, {"data", {{"list", list}}}}.dump());
  for (auto _ : state) {
    auto models = QLBaseModel::arrayOfModelsFromDictionaries<QLUser>(reply["data"]["list"]);
    benchmark::DoNotOptimize(models.data());
  }
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_MapListReplyToModels);

}  // namespace
