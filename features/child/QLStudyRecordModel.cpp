/*
 * Maps server JSON onto a study record's fields, each property naming its member; recordID is read
 * from the key "logId" instead of its own name.
 */
#include "features/child/QLStudyRecordModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLStudyRecordModel::classInfo() {
  // Built on the first call and shared by every later call.
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLStudyRecordModel>("QLStudyRecordModel")
          .property("recordID", &QLStudyRecordModel::recordID_, "logId")
          .property("note", &QLStudyRecordModel::note_)
          .property("rightRate", &QLStudyRecordModel::rightRate_)
          .property("studyName", &QLStudyRecordModel::studyName_)
          .property("img", &QLStudyRecordModel::img_)
          .property("addTime", &QLStudyRecordModel::addTime_)
          .build();
  return table;
}
