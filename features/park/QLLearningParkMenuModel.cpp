/*
 * Builds, on the first call only, the table that maps each JSON key of a product row onto the
 * field of the same name. Fields the mapping leaves unset stay empty, and the getters read them as
 * an empty string or false.
 */
#include "features/park/QLLearningParkMenuModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLLearningParkMenuModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLLearningParkMenuModel>("QLLearningParkMenuModel")
          .property("type", &QLLearningParkMenuModel::type_)
          .property("title", &QLLearningParkMenuModel::title_)
          .property("pic", &QLLearningParkMenuModel::pic_)
          .property("desc", &QLLearningParkMenuModel::desc_)
          .property("isBuyDesc", &QLLearningParkMenuModel::isBuyDesc_)
          .property("purchaseNumberDesc", &QLLearningParkMenuModel::purchaseNumberDesc_)
          .property("url", &QLLearningParkMenuModel::url_)
          .property("isBuy", &QLLearningParkMenuModel::isBuy_)
          .build();
  return table;
}
