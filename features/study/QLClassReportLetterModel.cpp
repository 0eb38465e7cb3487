/*
 * Registers the letter model's two JSON keys, letter and data, with the model mapper; the table is
 * built on the first call and then shared.
 */
#include "features/study/QLClassReportLetterModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLClassReportLetterModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLClassReportLetterModel>("QLClassReportLetterModel")
          .property("letter", &QLClassReportLetterModel::letter_)
          .property("data", &QLClassReportLetterModel::data_)
          .build();
  return table;
}
