/*
 * Maps the JSON keys pic, title and url onto the banner's optional fields. The table is built
 * once, on the first call, and every banner then shares it through modelClass.
 */
#include "features/park/QLLearningParkAdModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLLearningParkAdModel::classInfo() {
  static const modelmapper::ModelClass table = modelmapper::ModelTable<QLLearningParkAdModel>("QLLearningParkAdModel")
                                                   .property("pic", &QLLearningParkAdModel::pic_)
                                                   .property("title", &QLLearningParkAdModel::title_)
                                                   .property("url", &QLLearningParkAdModel::url_)
                                                   .build();
  return table;
}
