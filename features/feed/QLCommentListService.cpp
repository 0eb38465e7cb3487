#include "features/feed/QLCommentListService.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/net/QLCommonRequest.h"
#include "features/feed/QLFeedPayload.h"
#include "features/feed/QLFeedErrors.h"

void QLCommentListService::fetchCommentListWithFragmentID(const std::string& fragmentID,
                                                          const std::string& minReplyID,
                                                          Completion completion) {
  if (fragmentID.empty()) {
    if (completion) completion(ql_feedArgumentError("状态ID不能为空"));
    return;
  }
  const long long loadType = loadParameters_.loadType();
  std::weak_ptr<QLCommentListService> weak = weak_from_this();
  QLCommonRequest::requestPathQueryParam(
      "/parent/fragment/get-comment-list", loadParameters_.toDictionary(),
      {{"fragment_id", fragmentID}, {"min_id", minReplyID}},
      [weak, loadType, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        if (auto self = weak.lock()) {
          self->hasMore_ = ql_payloadFlag(payload, "hasMore");
          auto page = QLBaseModel::arrayOfModelsFromDictionaries<QLCommentModel>(
              ql_payloadList(payload));
          if (loadType == 0) self->commentLists_.clear();
          self->commentLists_.insert(self->commentLists_.end(), page.begin(), page.end());
        }
        if (completion) completion(std::nullopt);
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (completion) completion(error);
      });
}

void QLCommentListService::replyCommentWithFragmentID(const std::string& fragmentID,
                                                      const std::string& replyID,
                                                      const std::string& content,
                                                      ReplyCompletion completion) {
  if (replyID.empty() || content.empty()) {
    if (completion) completion(ql_feedArgumentError("回复ID或内容不能为空"), false);
    return;
  }
  if (fragmentID.empty()) {
    if (completion) completion(ql_feedArgumentError("状态ID不能为空"), false);
    return;
  }
  std::weak_ptr<QLCommentListService> weak = weak_from_this();
  QLCommonRequest::requestPath(
      "/parent/fragment/create-comment", loadParameters_.toDictionary(),
      {{"fragment_id", fragmentID}, {"reply_id", replyID}, {"message", content}},
      [weak, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        bool inserted = false;
        auto self = weak.lock();
        if (self && payload.is_object() && !payload.empty()) {
          if (auto comment = QLBaseModel::modelWithJson<QLCommentModel>(payload)) {
            self->commentLists_.insert(self->commentLists_.begin(), comment);
            inserted = true;
          }
        }
        if (completion) completion(std::nullopt, inserted);
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (completion) completion(error, false);
      });
}

void QLCommentListService::deleteCommentWithReplyID(const std::string& replyID,
                                                    Completion completion) {
  if (replyID.empty()) {
    if (completion) completion(ql_feedArgumentError("回复ID不能为空"));
    return;
  }
  std::weak_ptr<QLCommentListService> weak = weak_from_this();
  QLCommonRequest::requestPath(
      "/parent/fragment/del-comment", loadParameters_.toDictionary(), {{"reply_id", replyID}},
      [weak, replyID, completion](const std::shared_ptr<SimRequest>&, const fnd::Json&) {
        if (auto self = weak.lock()) {
          auto& list = self->commentLists_;
          auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& c) { return c->replyID() == replyID; });
          if (it != list.end()) list.erase(it);
        }
        if (completion) completion(std::nullopt);
      },
      [completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        if (completion) completion(error);
      });
}
