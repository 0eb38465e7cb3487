/*
 * Registers the own entry's seven JSON keys, each read into an optional field so that a missing
 * key falls back to its getter's default. The member key here is "isVip", unlike the list's
 * "isVIP".
 */
#include "features/study/QLClassRankSelfModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLClassRankSelfModel::classInfo() {
  // A function-local static, built once on first use, so repeated mapping never rebuilds the
  // table.
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLClassRankSelfModel>("QLClassRankSelfModel")
          .property("userName", &QLClassRankSelfModel::userName_)
          .property("headPhoto", &QLClassRankSelfModel::headPhoto_)
          .property("rank", &QLClassRankSelfModel::rank_)
          .property("rightRate", &QLClassRankSelfModel::rightRate_)
          .property("questionCount", &QLClassRankSelfModel::questionCount_)
          .property("level", &QLClassRankSelfModel::level_)
          .property("isVip", &QLClassRankSelfModel::isVip_)
          .build();
  return table;
}
