/*
 * Maps the data keys of one new-reply entry onto the model's optional fields. The table is shared
 * by every instance through modelClass, and each key names the field it fills.
 */
#include "features/feed/QLNewMessageModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLNewMessageModel::classInfo() {
  // A function-local static, so the table is built once, on the first call, and C++ makes that
  // initialisation thread-safe.
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLNewMessageModel>("QLNewMessageModel")
          .property("fragmentID", &QLNewMessageModel::fragmentID_)
          .property("headPhoto", &QLNewMessageModel::headPhoto_)
          .property("fromUserName", &QLNewMessageModel::fromUserName_)
          .property("toUserName", &QLNewMessageModel::toUserName_)
          .property("type", &QLNewMessageModel::type_)
          .property("fragmentPicture", &QLNewMessageModel::fragmentPicture_)
          .property("fragmentContent", &QLNewMessageModel::fragmentContent_)
          .property("replyContent", &QLNewMessageModel::replyContent_)
          .property("addTime", &QLNewMessageModel::addTime_)
          .build();
  return table;
}
