/*
 * Registers the knowledge point's three JSON keys, each under its field's own name, with the model
 * mapper; the table is built on the first call and reused after that.
 */
#include "features/study/QLClassReportDetailModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLClassReportDetailModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLClassReportDetailModel>("QLClassReportDetailModel")
          .property("rightRate", &QLClassReportDetailModel::rightRate_)
          .property("sectionName", &QLClassReportDetailModel::sectionName_)
          .property("courseSectionID", &QLClassReportDetailModel::courseSectionID_)
          .build();
  return table;
}
