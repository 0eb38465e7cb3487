/*
 * Maps server JSON onto a feed status's optional fields through a mapping table built once and
 * returned by classInfo. It also reads the comment list without exposing the optional that wraps
 * it.
 */
#include "features/feed/QLFeedStatusModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLFeedStatusModel::classInfo() {
  // The function-local static is built on the first call, once even if threads race, and every
  // later call returns the same table.
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLFeedStatusModel>("QLFeedStatusModel")
          .property("fragmentID", &QLFeedStatusModel::fragmentID_)
          .property("classID", &QLFeedStatusModel::classID_)
          .property("className", &QLFeedStatusModel::className_)
          .property("teacherID", &QLFeedStatusModel::teacherID_)
          .property("picture", &QLFeedStatusModel::picture_)
          .property("thumbnailPic", &QLFeedStatusModel::thumbnailPic_)
          .property("content", &QLFeedStatusModel::content_)
          .property("picWidth", &QLFeedStatusModel::picWidth_, "picture_width")
          .property("picHeight", &QLFeedStatusModel::picHeight_, "picture_height")
          .property("commentNum", &QLFeedStatusModel::commentNum_)
          .property("prizeNum", &QLFeedStatusModel::prizeNum_)
          .property("isLike", &QLFeedStatusModel::isLike_)
          .property("addTime", &QLFeedStatusModel::addTime_)
          .property("authorUserName", &QLFeedStatusModel::authorUserName_)
          .property("authorHeadPhoto", &QLFeedStatusModel::authorHeadPhoto_)
          .property("comments", &QLFeedStatusModel::comments_)
          .transform([](QLFeedStatusModel& status, const fnd::Json&) {
            // Overwrites any mapped thumbnail with the picture, so a status without a picture ends
            // with neither.
            status.thumbnailPic_ = status.picture_;
            return true;
          })
          .build();
  return table;
}

const QLFeedStatusModel::Comments& QLFeedStatusModel::comments() const {
  // When comments_ is unset, the getter returns a reference to this shared empty vector, which
  // outlives the call.
  static const Comments none;
  return comments_ ? *comments_ : none;
}
