#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/net/QLLoadParameter.h"
#include "features/feed/QLNewMessageModel.h"
#include "fnd/Error.h"

// The parent's new replies: likes and comments on statuses that concern her, in one list.
class QLNewMessageService {
 public:
  using Completion = std::function<void(const std::vector<std::shared_ptr<QLNewMessageModel>>& list,
                                        const fnd::OptionalError& error)>;

  QLLoadParameter& loadParameters() { return loadParameters_; }
  // "/parent/fragment/get-notice-list"; the class id is not sent, the list is not paged.
  void fetchNewMessageListWithClassID(const std::string& classID, Completion completion);

 private:
  QLLoadParameter loadParameters_;
};
