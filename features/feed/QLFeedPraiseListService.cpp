/*
 * Sends one page request for a status's praisers and lands the mapped reply in the cursor list. An
 * empty status id fails at once and sends nothing. Otherwise the list must first hand out a
 * ticket; a refused ticket is reported as a duplicate and nothing is sent. Both callbacks hold the
 * service weakly, so a reply that comes after the service is gone changes nothing but still
 * reaches the completion.
 */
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
  static constexpr const char* kPath = "/parent/fragment/get-like-list";
  // Any nonzero load type asks for the next page. For example, 1 and 2 both append.
  auto ticket = list_.begin(loadParameters_.loadType() != 0 ? QLPageLoad::NextPage : QLPageLoad::Refresh);
  if (!ticket) {
    ql_reportDuplicateRequest(kPath, completion);
    return;
  }
  std::weak_ptr<QLFeedPraiseListService> weak = weak_from_this();
  QLCommonRequest::requestPathQueryParam(
      kPath, loadParameters_.toDictionary(),
      {{"fragment_id", fragmentID}, {"min_id", minPraiseID}},
      [weak, ticket = *ticket, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        if (auto self = weak.lock()) {
          self->list_.land(ticket,
                           QLBaseModel::arrayOfModelsFromDictionaries<QLPraiseModel>(ql_payloadList(payload)),
                           ql_hasMore(payload));
        }
        // Success is reported even when the service is gone, or when the list drops the ticket's
        // page because a refresh overtook it.
        if (completion) completion(std::nullopt);
      },
      [weak, ticket = *ticket, completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (auto self = weak.lock()) self->list_.fail(ticket);
        if (completion) completion(error);
      });
}
