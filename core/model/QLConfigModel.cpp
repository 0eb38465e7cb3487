/*
 * QLConfigModel's single-entry property table, built once on first use, maps
 * isDisplayLearningCenter to its optional member.
 */
#include "core/model/QLConfigModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLConfigModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLConfigModel>("QLConfigModel")
          .property("isDisplayLearningCenter", &QLConfigModel::isDisplayLearningCenter_)
          .build();
  return table;
}
