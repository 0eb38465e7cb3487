/*
 * Builds the table that maps each JSON key to the QLCommentModel member the model mapper fills
 * from it.
 */
#include "features/feed/QLCommentModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLCommentModel::classInfo() {
  // Function-local static: built once, on the first call, and the same table is returned on every
  // later call.
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLCommentModel>("QLCommentModel")
          .property("replyID", &QLCommentModel::replyID_)
          .property("fragmentID", &QLCommentModel::fragmentID_)
          .property("content", &QLCommentModel::content_)
          .property("addTime", &QLCommentModel::addTime_)
          .property("fromUserName", &QLCommentModel::fromUserName_)
          .property("toUserName", &QLCommentModel::toUserName_)
          .property("headPhoto", &QLCommentModel::headPhoto_)
          .property("isAuthor", &QLCommentModel::isAuthor_)
          .build();
  return table;
}
