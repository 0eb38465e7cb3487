/*
 * Maps the token, domain name and expiry time to their optional members; the table is built once,
 * on the first call.
 */
#include "core/model/QLUploadModel.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLUploadModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLUploadModel>("QLUploadModel")
          .property("token", &QLUploadModel::token_)
          .property("domainName", &QLUploadModel::domainName_)
          .property("expiredTimeStamp", &QLUploadModel::expiredTimeStamp_)
          .build();
  return table;
}
