#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "features/child/QLBehaviourModel.h"
#include "features/child/QLChildActivityTypes.h"
#include "features/child/QLStudyRecordModel.h"
#include "fnd/Error.h"
#include "fnd/Json.h"

namespace ui {
class View;
}  // namespace ui

// The children tab's two record lists, fetched page by page by id cursor, and the time filter
// both share. The lists and the filter live in memory for the process, across parents.
//
// A first page starts a new generation of its list. A reply to an older generation (a late
// next page, or a first page overtaken by a newer one) leaves the list alone and says so, so
// a page of an old filter never lands in the list of the new one. Main thread only.
class QLChildActivityManager : public std::enable_shared_from_this<QLChildActivityManager> {
 public:
  // `data` is the reply's payload as the server sent it. `current` is false for a reply to an
  // older generation: the list did not change and nothing shown should change with it.
  using Success = std::function<void(const fnd::Json& data, bool current)>;
  using Failure = std::function<void(const fnd::Error& error)>;

  static const std::shared_ptr<QLChildActivityManager>& shareManager();

  // One page of a list: the first (replacing the list) or the one after the last record held.
  // The empty-page loading shows in `view` while the list is empty. Exactly one block runs per
  // request sent; none when the request layer drops a duplicate of one in flight.
  void managerRequestWithType(QLActivityListType type, bool isLoadMore,
                              const std::shared_ptr<ui::View>& view, Success success,
                              Failure failure);

  // In server order.
  const std::vector<std::shared_ptr<QLBehaviourModel>>& behaviourArr() const {
    return behaviourArr_;
  }
  const std::vector<std::shared_ptr<QLStudyRecordModel>>& recoderArr() const {
    return recoderArr_;
  }

  // Empties both lists for the next parent; replies still on their way for the previous one
  // are outdated by it. The time filter stays.
  void removeAllRecords();

  // Days back both lists reach: 1, 7 or 30; 30 until a filter is chosen.
  unsigned long timeType();
  void setTimeType(unsigned long days) { timeType_ = days; }

 private:
  void applyPage(QLActivityListType type, bool isLoadMore, const fnd::Json& data);
  std::uint64_t& generationOf(QLActivityListType type);

  std::vector<std::shared_ptr<QLBehaviourModel>> behaviourArr_;
  std::vector<std::shared_ptr<QLStudyRecordModel>> recoderArr_;
  unsigned long timeType_ = 0;
  std::uint64_t behaviourGeneration_ = 0;
  std::uint64_t recordGeneration_ = 0;
};
