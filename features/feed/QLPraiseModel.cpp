/*
 * Builds QLPraiseModel's key-to-field table once, in a function-local static, and maps five JSON
 * keys onto the optional fields.
 */
#include "features/feed/QLPraiseModel.h"

#include <nlohmann/json.hpp>

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLPraiseModel::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLPraiseModel>("QLPraiseModel")
          .property("praiseID", &QLPraiseModel::praiseID_)
          .property("isAuthor", &QLPraiseModel::isAuthor_)
          .property("userType", &QLPraiseModel::userType_)
          .property("userName", &QLPraiseModel::userName_)
          .property("headPhoto", &QLPraiseModel::headPhoto_)
          .transform([](QLPraiseModel& praise, const fnd::Json& dictionary) {
            // When "praiseID" left the id unset, "prizeId" fills it through toText; an id already
            // read from "praiseID" wins over "prizeId".
            if (!praise.praiseID_ && dictionary.contains("prizeId")) {
              praise.praiseID_ = modelmapper::detail::toText(dictionary["prizeId"]);
            }
            return true;
          })
          .build();
  return table;
}
