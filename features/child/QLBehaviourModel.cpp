/*
 * Describes to the model mapper how each `QLBehaviourModel` field is filled from a JSON key. The
 * table is built once, as a function-local static. Every field takes its own name as the key
 * except `behaviourID`, which reads `behaviourId`.
 */
#include "features/child/QLBehaviourModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLBehaviourModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLBehaviourModel>("QLBehaviourModel")
          .property("behaviourID", &QLBehaviourModel::behaviourID_, "behaviourId")
          .property("tagName", &QLBehaviourModel::tagName_)
          .property("tagIcon", &QLBehaviourModel::tagIcon_)
          .property("tagScore", &QLBehaviourModel::tagScore_)
          .property("addTime", &QLBehaviourModel::addTime_)
          .property("isAllStudent", &QLBehaviourModel::isAllStudent_)
          .property("teacherName", &QLBehaviourModel::teacherName_)
          .build();
  return table;
}
