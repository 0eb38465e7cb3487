/*
 * Maps the rank list's JSON keys to the optional fields; the table is built once, on the first
 * call, as a function-local static. An absent key leaves its field empty, and the getters then
 * fall back to an empty string, zero or false.
 */
#include "features/study/QLClassRankDetailModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLClassRankDetailModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLClassRankDetailModel>("QLClassRankDetailModel")
          .property("userName", &QLClassRankDetailModel::userName_)
          .property("studentID", &QLClassRankDetailModel::studentID_)
          .property("headPhoto", &QLClassRankDetailModel::headPhoto_)
          .property("level", &QLClassRankDetailModel::level_)
          .property("rank", &QLClassRankDetailModel::rank_)
          .property("isVIP", &QLClassRankDetailModel::isVIP_)
          .property("isMyself", &QLClassRankDetailModel::isMyself_)
          .property("rightRate", &QLClassRankDetailModel::rightRate_)
          .build();
  return table;
}
