/*
 * Builds the key table once, in a function-local static, mapping each JSON key to the point's
 * optional field; modelClass() returns it to modelmapper.
 */
#include "features/study/QLKnowledgePointModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLKnowledgePointModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLKnowledgePointModel>("QLKnowledgePointModel")
          .property("rightRate", &QLKnowledgePointModel::rightRate_)
          .property("sectionName", &QLKnowledgePointModel::sectionName_)
          .property("courseSectionID", &QLKnowledgePointModel::courseSectionID_)
          .property("parentID", &QLKnowledgePointModel::parentID_)
          .build();
  return table;
}
