/*
 * Wraps three server calls made through QLCommonRequest. Each call first checks its ids or text
 * and reports a refusal through the completion without sending anything. Fetching goes through
 * tickets from list_: begin() either grants a ticket or signals a duplicate. The request's success
 * lands the parsed page with its has-more flag under that ticket, and its failure fails the
 * ticket. A reply that carries a comment puts it at the top of the list, and a delete removes the
 * first comment with that id. The callbacks hold only a weak pointer, so they never keep the
 * service alive: once it is gone the list is left alone, but the completion still runs.
 */
#include "features/feed/QLCommentListService.h"

#include <nlohmann/json.hpp>

#include "core/net/QLCommonRequest.h"
#include "features/feed/QLFeedPayload.h"
#include "features/feed/QLFeedErrors.h"

void QLCommentListService::fetchCommentListWithFragmentID(const std::string& fragmentID,
                                                          const std::string& minReplyID,
                                                          Completion completion) {
  // The empty fragment is refused before a ticket is taken, so no page is left open.
  if (fragmentID.empty()) {
    if (completion) completion(ql_feedArgumentError("状态ID不能为空"));
    return;
  }
  static constexpr const char* kPath = "/parent/fragment/get-comment-list";
  // Any non-zero load type asks for the next page; zero asks for a refresh. An empty result means
  // a matching load is still on its way.
  auto ticket = list_.begin(loadParameters_.loadType() != 0 ? QLPageLoad::NextPage : QLPageLoad::Refresh);
  if (!ticket) {
    // The duplicate is reported through the completion, and no request is sent.
    ql_reportDuplicateRequest(kPath, completion);
    return;
  }
  std::weak_ptr<QLCommentListService> weak = weak_from_this();
  QLCommonRequest::requestPathQueryParam(
      kPath, loadParameters_.toDictionary(), {{"fragment_id", fragmentID}, {"min_id", minReplyID}},
      [weak, ticket = *ticket, completion](const std::shared_ptr<SimRequest>&, const fnd::Json& payload) {
        if (auto self = weak.lock()) {
          // Landing under the ticket lets list_ decide whether this page still applies.
          self->list_.land(ticket,
                           QLBaseModel::arrayOfModelsFromDictionaries<QLCommentModel>(ql_payloadList(payload)),
                           ql_hasMore(payload));
        }
        if (completion) completion(std::nullopt);
      },
      [weak, ticket = *ticket, completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        // Failing the ticket frees it, so a later begin() of the same kind can succeed.
        if (auto self = weak.lock()) self->list_.fail(ticket);
        if (completion) completion(error);
      });
}

void QLCommentListService::replyCommentWithFragmentID(const std::string& fragmentID,
                                                      const std::string& replyID,
                                                      const std::string& content,
                                                      ReplyCompletion completion) {
  // The reply id and content are checked before the fragment, so a call missing both kinds of
  // argument gets this message.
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
        // Only a non-empty JSON object is parsed. Any other payload completes without error, with
        // `inserted` false.
        if (self && payload.is_object() && !payload.empty()) {
          if (auto comment = QLBaseModel::modelWithJson<QLCommentModel>(payload)) {
            self->list_.insertAtTop(comment);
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
        // removeFirst drops only the first comment with this id.
        if (auto self = weak.lock()) self->list_.removeFirst(replyID);
        if (completion) completion(std::nullopt);
      },
      [weak, replyID, completion](const std::shared_ptr<SimRequest>&, const fnd::Error& error) {
        // On an error the comment is removed only if wasTaken says the server took the delete. The
        // completion still receives the error.
        if (auto self = weak.lock(); self && QLCommonRequest::wasTaken(error)) self->list_.removeFirst(replyID);
        if (completion) completion(error);
      });
}
