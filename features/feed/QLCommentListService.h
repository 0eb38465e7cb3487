#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/net/QLLoadParameter.h"
#include "core/util/QLCursorList.h"
#include "features/feed/QLCommentModel.h"
#include "features/feed/QLListService.h"
#include "fnd/Error.h"

// The comments of one status, newest first, and writing and deleting them. Replies are
// handled on the main queue. Missing ids or texts are refused before anything is sent.
//
// The list pages by the rules of QLCursorList: a page that a refresh overtook lands nowhere,
// and a load-more asked for while one is on its way is not sent (its caller hears the
// duplicate error, as for a dropped duplicate POST).
class QLCommentListService : public QLListService,
                             public std::enable_shared_from_this<QLCommentListService> {
 public:
  using Completion = std::function<void(const fnd::OptionalError& error)>;
  // `inserted` tells whether the reply carried a comment that went to the top of the list.
  using ReplyCompletion = std::function<void(const fnd::OptionalError& error, bool inserted)>;

  const std::vector<std::shared_ptr<QLCommentModel>>& commentLists() const { return list_.items(); }
  bool hasMore() const override { return list_.hasMore(); }
  std::string nextCursor() const override { return list_.nextCursor(); }
  QLLoadParameter& loadParameters() { return loadParameters_; }

  // "/parent/fragment/get-comment-list"; replaces (load type 0) or appends.
  void fetchCommentListWithFragmentID(const std::string& fragmentID, const std::string& minReplyID,
                                      Completion completion);
  // Answers the status (reply id "0") or the comment with `replyID`.
  void replyCommentWithFragmentID(const std::string& fragmentID, const std::string& replyID,
                                  const std::string& content, ReplyCompletion completion);
  // The comment leaves the list once the server has deleted it: on its answer, or on the
  // cancellation that stands for a success after the sign-in ended (SimRequest::wasTaken).
  void deleteCommentWithReplyID(const std::string& replyID, Completion completion);

 private:
  QLCursorList<QLCommentModel> list_{[](const std::shared_ptr<QLCommentModel>& c) { return c->replyID(); }};
  QLLoadParameter loadParameters_;
};
