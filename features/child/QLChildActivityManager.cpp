/*
 * Fetches pages of the two child-activity lists and keeps them in `QLCursorList` members.
 * `managerRequestWithType` picks the list and path. `requestPage` asks the list for a ticket,
 * sends the cursor and the time range, and on reply lands or fails that ticket. Whether the ticket
 * is still current is reported with every reply. The time range is read from and written to the
 * signed-in user's storage on each call, not cached.
 */
#include "features/child/QLChildActivityManager.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "core/model/QLUserStorageData.h"
#include "core/net/QLCommonRequest.h"
#include "core/services/QLUserService.h"
#include "fnd/MainThread.h"
#include "ui/View.h"

namespace {

// Used whenever no user storage exists or the stored value is 0 or negative.
constexpr unsigned long kDefaultTimeType = 30;

// Returns null for non-object data and for data without "list"; the list mapping then yields no
// records. The tests show such a first page empties the list and such a next page leaves it
// unchanged.
fnd::Json listOf(const fnd::Json& data) {
  if (!data.is_object()) return nullptr;
  auto it = data.find("list");
  return it == data.end() ? fnd::Json() : *it;
}

}  // namespace

const std::shared_ptr<QLChildActivityManager>& QLChildActivityManager::shareManager() {
  static const auto manager = std::make_shared<QLChildActivityManager>();
  return manager;
}

unsigned long QLChildActivityManager::timeType() const {
  auto storage = QLUserService::sharedUserService().userStorege();
  const std::int64_t days = storage ? storage->activityTimeType() : 0;
  // For example, a stored 7 gives 7, while a stored 0 or a missing storage gives 30.
  return days > 0 ? static_cast<unsigned long>(days) : kDefaultTimeType;
}

void QLChildActivityManager::setTimeType(unsigned long days) {
  auto& users = QLUserService::sharedUserService();
  auto storage = users.userStorege();
  // With nobody signed in the choice is dropped, so `timeType` keeps returning 30.
  if (!storage) return;
  storage->setActivityTimeType(static_cast<std::int64_t>(days));
  // Unsaved, the choice still holds for this run; the store logged the failure.
  (void)users.saveCurrentUserStorageData();
}

void QLChildActivityManager::managerRequestWithType(QLActivityListType type, bool isLoadMore,
                                                    const std::shared_ptr<ui::View>& view,
                                                    Success success, Failure failure) {
  // The cursor lists are touched without locking, so requests must start on the main thread.
  FND_ASSERT_MAIN_THREAD();
  const QLPageLoad load = isLoadMore ? QLPageLoad::NextPage : QLPageLoad::Refresh;
  if (type == QLActivityListType::StudyRecord) {
    requestPage(&QLChildActivityManager::records_, "/parent/children/get-study-record", load, view,
                std::move(success), std::move(failure));
  } else {
    requestPage(&QLChildActivityManager::behaviours_, "/parent/children/get-behaviour-record", load, view,
                std::move(success), std::move(failure));
  }
}

template <class M>
void QLChildActivityManager::requestPage(QLCursorList<M> QLChildActivityManager::*list, const char* path,
                                         QLPageLoad load, const std::shared_ptr<ui::View>& view,
                                         Success success, Failure failure) {
  // Read before `begin`, so the loading style reflects the list as it was when the request was
  // made.
  const bool empty = (this->*list).items().empty();
  // A next page continues from the list's cursor, which is "12" after records 11 and 12. A first
  // page always sends "0", as does a next page of an empty list in the tests.
  const std::string cursor = load == QLPageLoad::NextPage ? (this->*list).nextCursor() : "0";
  auto ticket = (this->*list).begin(load);
  // The list refused a new load; the caller still gets exactly one block, a failure reported as
  // current.
  if (!ticket) {
    // Nothing newer stands behind a request that was never sent: what it started is its own.
    ql_reportDuplicateRequest(path, [failure](const fnd::Error& error) {
      if (failure) failure(error, true);
    });
    return;
  }
  SimRequest::LoadingDic loading;
  // The full loading view appears only when there is nothing to show behind it; a populated list
  // loads without it.
  loading.loadingType = empty ? 1 : 0;
  loading.loadingView = view;
  loading.returnType = 0;
  // `time_range` is read per request, so a filter change applies to the next request sent and not
  // to those already under way.
  fnd::Json body = {{"min_id", cursor}, {"time_range", timeType()}};

  std::weak_ptr<QLChildActivityManager> weakSelf = weak_from_this();
  auto task = QLCommonRequest::requestPath(
      path, loading, body,
      [weakSelf, list, ticket = *ticket, success](const std::shared_ptr<SimRequest>&, const fnd::Json& data) {
        auto self = weakSelf.lock();
        // If the manager is gone, a successful reply calls no block at all.
        if (!self) return;
        // `land` yields a value only when the ticket is still the list's current one; an older
        // reply leaves the items unchanged and reports false.
        const bool current = ((*self).*list)
                                 .land(ticket, QLBaseModel::arrayOfModelsFromDictionaries<M>(listOf(data)),
                                       ql_hasMore(data))
                                 .has_value();
        if (success) success(data, current);
      },
      [weakSelf, list, ticket = *ticket, failure](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        auto self = weakSelf.lock();
        // Read before `fail(ticket)` is called, so `current` describes the ticket as the reply
        // found it; with no manager it is false.
        const bool current = self && ((*self).*list).isCurrent(ticket);
        if (self) ((*self).*list).fail(ticket);
        if (failure) failure(error, current);
      });
  // A dropped duplicate of the first page in flight must not outdate that very request.
  if (!task) (this->*list).abandon(*ticket);
}

// Both lists are emptied together, whatever their load state.
void QLChildActivityManager::removeAllRecords() {
  FND_ASSERT_MAIN_THREAD();
  behaviours_.clear();
  records_.clear();
}
