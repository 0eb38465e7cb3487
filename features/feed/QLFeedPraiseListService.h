#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/net/QLLoadParameter.h"
#include "features/feed/QLListService.h"
#include "features/feed/QLPraiseModel.h"
#include "fnd/Error.h"

// The parents who liked one status, paged by the last praise's id. Main queue.
class QLFeedPraiseListService : public QLListService,
                                public std::enable_shared_from_this<QLFeedPraiseListService> {
 public:
  using Completion = std::function<void(const fnd::OptionalError& error)>;

  const std::vector<std::shared_ptr<QLPraiseModel>>& praiseLists() const { return praiseLists_; }
  bool hasMore() const override { return hasMore_; }
  QLLoadParameter& loadParameters() { return loadParameters_; }

  // "/parent/fragment/get-like-list"; replaces (load type 0) or appends.
  void fetchFeedListWithFragmentID(const std::string& fragmentID, const std::string& minPraiseID,
                                   Completion completion);

 private:
  std::vector<std::shared_ptr<QLPraiseModel>> praiseLists_;
  bool hasMore_ = false;
  QLLoadParameter loadParameters_;
};
