#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/net/QLLoadParameter.h"
#include "core/util/QLCursorList.h"
#include "features/feed/QLListService.h"
#include "features/feed/QLPraiseModel.h"
#include "fnd/Error.h"

// The parents who liked one status, paged by the last praise's id by the rules of
// QLCursorList: a page that a refresh overtook lands nowhere, and a load-more asked for while
// one is on its way is not sent (its caller hears the duplicate error). Main queue.
class QLFeedPraiseListService : public QLListService,
                                public std::enable_shared_from_this<QLFeedPraiseListService> {
 public:
  using Completion = std::function<void(const fnd::OptionalError& error)>;

  const std::vector<std::shared_ptr<QLPraiseModel>>& praiseLists() const { return list_.items(); }
  bool hasMore() const override { return list_.hasMore(); }
  std::string nextCursor() const override { return list_.nextCursor(); }
  QLLoadParameter& loadParameters() { return loadParameters_; }

  // "/parent/fragment/get-like-list"; replaces (load type 0) or appends.
  void fetchFeedListWithFragmentID(const std::string& fragmentID, const std::string& minPraiseID,
                                   Completion completion);

 private:
  QLCursorList<QLPraiseModel> list_{[](const std::shared_ptr<QLPraiseModel>& p) { return p->praiseID(); }};
  QLLoadParameter loadParameters_;
};
