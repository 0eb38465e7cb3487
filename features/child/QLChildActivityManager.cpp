#include "features/child/QLChildActivityManager.h"

#include <nlohmann/json.hpp>

#include <string>

#include "core/net/QLCommonRequest.h"
#include "fnd/MainThread.h"
#include "ui/View.h"

namespace {

constexpr unsigned long kDefaultTimeType = 30;
// What a next page of an empty list asks for: there is no last record, so the server is
// asked from the start, as for a first page.
constexpr const char* kFirstPageCursor = "0";

const char* pathOf(QLActivityListType type) {
  return type == QLActivityListType::StudyRecord ? "/parent/children/get-study-record"
                                                 : "/parent/children/get-behaviour-record";
}

fnd::Json listOf(const fnd::Json& data) {
  if (!data.is_object()) return nullptr;
  auto it = data.find("list");
  return it == data.end() ? fnd::Json() : *it;
}

template <class M>
void takePage(std::vector<std::shared_ptr<M>>& list, bool isLoadMore, const fnd::Json& data) {
  auto page = QLBaseModel::arrayOfModelsFromDictionaries<M>(listOf(data));
  if (!isLoadMore) list.clear();
  list.insert(list.end(), page.begin(), page.end());
}

}  // namespace

const std::shared_ptr<QLChildActivityManager>& QLChildActivityManager::shareManager() {
  static const auto manager = std::make_shared<QLChildActivityManager>();
  return manager;
}

unsigned long QLChildActivityManager::timeType() {
  if (timeType_ == 0) timeType_ = kDefaultTimeType;
  return timeType_;
}

std::uint64_t& QLChildActivityManager::generationOf(QLActivityListType type) {
  return type == QLActivityListType::StudyRecord ? recordGeneration_ : behaviourGeneration_;
}

void QLChildActivityManager::managerRequestWithType(QLActivityListType type, bool isLoadMore,
                                                    const std::shared_ptr<ui::View>& view,
                                                    Success success, Failure failure) {
  FND_ASSERT_MAIN_THREAD();
  const bool empty = type == QLActivityListType::StudyRecord ? recoderArr_.empty()
                                                             : behaviourArr_.empty();
  std::string cursor = kFirstPageCursor;
  if (isLoadMore && !empty) {
    cursor = type == QLActivityListType::StudyRecord ? recoderArr_.back()->recordID()
                                                     : behaviourArr_.back()->behaviourID();
  }
  SimRequest::LoadingDic loading;
  loading.loadingType = empty ? 1 : 0;
  loading.loadingView = view;
  loading.returnType = 0;
  fnd::Json body = {{"min_id", cursor}, {"time_range", timeType()}};

  std::uint64_t& generation = generationOf(type);
  const std::uint64_t previous = generation;
  if (!isLoadMore) ++generation;
  const std::uint64_t requested = generation;

  std::weak_ptr<QLChildActivityManager> weakSelf = weak_from_this();
  auto task = QLCommonRequest::requestPath(
      pathOf(type), loading, body,
      [weakSelf, type, isLoadMore, requested, success](const std::shared_ptr<SimRequest>&,
                                                       const fnd::Json& data) {
        auto self = weakSelf.lock();
        if (!self) return;
        const bool current = self->generationOf(type) == requested;
        if (current) self->applyPage(type, isLoadMore, data);
        if (success) success(data, current);
      },
      [failure](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (failure) failure(error);
      });
  // A dropped duplicate of the first page in flight must not outdate that very request.
  if (!task && generation == requested) generation = previous;
}

void QLChildActivityManager::applyPage(QLActivityListType type, bool isLoadMore,
                                       const fnd::Json& data) {
  if (type == QLActivityListType::StudyRecord) {
    takePage(recoderArr_, isLoadMore, data);
  } else {
    takePage(behaviourArr_, isLoadMore, data);
  }
}

void QLChildActivityManager::removeAllRecords() {
  FND_ASSERT_MAIN_THREAD();
  ++behaviourGeneration_;
  ++recordGeneration_;
  behaviourArr_.clear();
  recoderArr_.clear();
}
