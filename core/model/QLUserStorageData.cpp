/*
 * Maps the report grade and the activity time choice to their optional members, in a table built
 * on the first call.
 */
#include "core/model/QLUserStorageData.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLUserStorageData::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLUserStorageData>("QLUserStorageData")
          .property("reportGradeId", &QLUserStorageData::reportGradeId_)
          .property("activityTimeType", &QLUserStorageData::activityTimeType_)
          .build();
  return table;
}
