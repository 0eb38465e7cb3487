#include "features/feed/QLFeedPraiseListService.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "features/feed/QLFeedPayload.h"
#include "features/feed/QLFeedErrors.h"

void QLFeedPraiseListService::fetchFeedListWithFragmentID(const std::string& fragmentID,
                                                          const std::string& minPraiseID,
                                                          Completion completion) {
  if (fragmentID.empty()) {
    if (completion) completion(ql_feedArgumentError("状态ID不能为空"));
    return;
  }
  const long long loadType = loadParameters_.loadType();
  std::weak_ptr<QLFeedPraiseListService> weak = weak_from_this();
  QLCommonRequest::requestPathQueryParam(
      "/parent/fragment/get-like-list", loadParameters_.toDictionary(),
      // A praise without an id asks for the first page rather than sending no cursor.
      {{"fragment_id", fragmentID}, {"min_id", minPraiseID.empty() ? "0" : minPraiseID}},
      [weak, loadType, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        if (auto self = weak.lock()) {
          self->hasMore_ = ql_payloadFlag(payload, "hasMore");
          auto page = QLBaseModel::arrayOfModelsFromDictionaries<QLPraiseModel>(
              ql_payloadList(payload));
          if (loadType == 0) self->praiseLists_.clear();
          self->praiseLists_.insert(self->praiseLists_.end(), page.begin(), page.end());
        }
        if (completion) completion(std::nullopt);
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (completion) completion(error);
      });
}
