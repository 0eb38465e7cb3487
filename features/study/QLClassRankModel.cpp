/*
 * Maps the class rank's JSON keys onto optional fields through one table. The table is built on
 * the first call and shared by every instance. The rank list is returned as a reference that stays
 * valid even when the payload had no list.
 */
#include "features/study/QLClassRankModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLClassRankModel::classInfo() {
  static const modelmapper::ModelClass table = modelmapper::ModelTable<QLClassRankModel>("QLClassRankModel")
                                                   .property("studentSelf", &QLClassRankModel::studentSelf_)
                                                   .property("list", &QLClassRankModel::list_)
                                                   .property("studentNum", &QLClassRankModel::studentNum_)
                                                   .build();
  return table;
}

const std::vector<std::shared_ptr<QLClassRankDetailModel>>& QLClassRankModel::list() const {
  static const std::vector<std::shared_ptr<QLClassRankDetailModel>> none;
  // An absent "list" key yields the static empty vector, so callers can call empty() and size()
  // without first checking whether the key was present.
  return list_ ? *list_ : none;
}
