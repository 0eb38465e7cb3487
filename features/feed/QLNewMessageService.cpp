/*
 * Asks for the notice list with the stored paging parameters. Success passes the parsed models
 * with no error; failure passes an empty list with the error.
 */
#include "features/feed/QLNewMessageService.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "features/feed/QLFeedPayload.h"

void QLNewMessageService::fetchNewMessageListWithClassID(const std::string&, Completion completion) {
  QLCommonRequest::requestPathQueryParam(
      "/parent/fragment/get-notice-list", loadParameters_.toDictionary(), fnd::Json::object(),
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        auto list = QLBaseModel::arrayOfModelsFromDictionaries<QLNewMessageModel>(
            ql_payloadList(payload));
        // A null completion is allowed, and the result is then dropped.
        if (completion) completion(list, std::nullopt);
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        // Failure always pairs the error with an empty list.
        if (completion) completion({}, error);
      });
}
