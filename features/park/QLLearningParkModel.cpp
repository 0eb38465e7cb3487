/*
 * Registers the reply's two arrays, banner and productList, against the vector fields. The table
 * is built once, on the first call, and reused after that.
 */
#include "features/park/QLLearningParkModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLLearningParkModel::classInfo() {
  static const modelmapper::ModelClass table = modelmapper::ModelTable<QLLearningParkModel>("QLLearningParkModel")
                                                   .property("banner", &QLLearningParkModel::banner_)
                                                   .property("productList", &QLLearningParkModel::productList_)
                                                   .build();
  return table;
}
