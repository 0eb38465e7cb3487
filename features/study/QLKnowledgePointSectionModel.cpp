/*
 * Maps a chapter's JSON keys to its name, id and list of point models. The key table is built
 * once, in a function-local static.
 */
#include "features/study/QLKnowledgePointSectionModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLKnowledgePointSectionModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLKnowledgePointSectionModel>("QLKnowledgePointSectionModel")
          .property("parentSectionName", &QLKnowledgePointSectionModel::parentSectionName_)
          .property("courseSectionID", &QLKnowledgePointSectionModel::courseSectionID_)
          .property("list", &QLKnowledgePointSectionModel::list_)
          .build();
  return table;
}

const std::vector<std::shared_ptr<QLKnowledgePointModel>>& QLKnowledgePointSectionModel::list() const {
  static const std::vector<std::shared_ptr<QLKnowledgePointModel>> none;
  // When "list" was absent, a shared empty vector is returned, so callers can take size() or at()
  // without checking for it.
  return list_ ? *list_ : none;
}
