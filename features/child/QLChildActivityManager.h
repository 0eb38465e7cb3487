#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "core/util/QLCursorList.h"
#include "features/child/QLBehaviourModel.h"
#include "features/child/QLChildActivityTypes.h"
#include "features/child/QLStudyRecordModel.h"
#include "fnd/Error.h"
#include "fnd/Json.h"

namespace ui {
class View;
}  // namespace ui

// The children tab's two record lists, fetched page by page by id cursor, and the time filter
// both share. The lists live in memory for the process and are emptied for the next parent;
// the filter is the signed-in parent's choice, kept in her storage, so the next parent's
// first pages reach back as far as he chooses, not she.
//
// Each list pages by the rules of QLCursorList: a reply for a list since replaced (a late next
// page, or a first page overtaken by a newer one) leaves the list alone and says so, so a
// page of an old filter never lands in the list of the new one. Main thread only.
class QLChildActivityManager : public std::enable_shared_from_this<QLChildActivityManager> {
 public:
  // `data` is the reply's payload as the server sent it. `current` is false for a reply to an
  // older generation: the list did not change and nothing shown should change with it, nor
  // should what shows that a newer request of the list is on its way.
  using Success = std::function<void(const fnd::Json& data, bool current)>;
  using Failure = std::function<void(const fnd::Error& error, bool current)>;

  static const std::shared_ptr<QLChildActivityManager>& shareManager();

  // One page of a list: the first (replacing the list) or the one after the last record held.
  // The empty-page loading shows in `view` while the list is empty. Exactly one block runs per
  // request; a request not sent because the same one is on its way hears the duplicate error,
  // as the current request.
  void managerRequestWithType(QLActivityListType type, bool isLoadMore,
                              const std::shared_ptr<ui::View>& view, Success success,
                              Failure failure);

  // In server order.
  const std::vector<std::shared_ptr<QLBehaviourModel>>& behaviourArr() const {
    return behaviours_.items();
  }
  const std::vector<std::shared_ptr<QLStudyRecordModel>>& recoderArr() const {
    return records_.items();
  }

  // Whether the list of `type` may go on to a next page, by its latest reply.
  bool hasMore(QLActivityListType type) const {
    return type == QLActivityListType::StudyRecord ? records_.hasMore() : behaviours_.hasMore();
  }

  // Empties both lists for the next parent; replies still on their way for the previous one
  // are outdated by it.
  void removeAllRecords();

  // Days back both lists reach: 1, 7 or 30; 30 until the signed-in parent chooses.
  unsigned long timeType() const;
  // Kept in the signed-in parent's storage; with nobody signed in there is no one to keep it for.
  void setTimeType(unsigned long days);

 private:
  template <class M>
  void requestPage(QLCursorList<M> QLChildActivityManager::*list, const char* path, QLPageLoad load,
                   const std::shared_ptr<ui::View>& view, Success success, Failure failure);

  QLCursorList<QLBehaviourModel> behaviours_{[](const auto& b) { return b->behaviourID(); }};
  QLCursorList<QLStudyRecordModel> records_{[](const auto& r) { return r->recordID(); }};
};
