/*
 * Maps the four payload fields, each under its own name, to the model's optional members, in a
 * table built once on the first call.
 */
#include "core/model/QLPushModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLPushModel::classInfo() {
  static const modelmapper::ModelClass table = modelmapper::ModelTable<QLPushModel>("QLPushModel")
                                                   .property("msgType", &QLPushModel::msgType_)
                                                   .property("content", &QLPushModel::content_)
                                                   .property("title", &QLPushModel::title_)
                                                   .property("des", &QLPushModel::des_)
                                                   .build();
  return table;
}
