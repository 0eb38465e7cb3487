/*
 * Describes QLMenuModel to the model mapper. Each property pairs a key, such as "txt", with the
 * optional field it fills. The getters' value_or supplies defaults for any field left empty.
 */
#include "features/mine/QLMenuModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLMenuModel::classInfo() {
  // Built once, on the first call, and returned to every model's modelClass.
  static const modelmapper::ModelClass table = modelmapper::ModelTable<QLMenuModel>("QLMenuModel")
                                                   .property("extID", &QLMenuModel::extID_)
                                                   .property("hasNew", &QLMenuModel::hasNew_)
                                                   .property("title", &QLMenuModel::title_)
                                                   .property("txt", &QLMenuModel::txt_)
                                                   .property("url", &QLMenuModel::url_)
                                                   .property("icon", &QLMenuModel::icon_)
                                                   .build();
  return table;
}
