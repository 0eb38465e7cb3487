/*
 * Builds the user's property table once and copies users as QLUser; three properties take a third
 * text, "headPhoto", "existStudent" and "hasbindStudent", besides their own names.
 */
#include "core/model/QLUser.h"

#include "modelmapper/ModelTable.h"

const modelmapper::ModelClass& QLUser::classInfo() {
  static const modelmapper::ModelClass table =
      modelmapper::ModelTable<QLUser>("QLUser")
          .property("userID", &QLUser::userID_)
          .property("parentID", &QLUser::parentID_)
          .property("userName", &QLUser::userName_)
          .property("loginName", &QLUser::loginName_)
          .property("avatar", &QLUser::avatar_, "headPhoto")
          .property("sex", &QLUser::sex_)
          .property("birthDay", &QLUser::birthDay_)
          .property("hasSameMobileChild", &QLUser::hasSameMobileChild_, "existStudent")
          .property("hasAssociate", &QLUser::hasAssociate_, "hasbindStudent")
          .property("token", &QLUser::token_)
          .property("mobile", &QLUser::mobile_)
          .build();
  return table;
}

// The cast is unchecked, so copy() must make a QLUser for the result to be usable.
std::shared_ptr<QLUser> QLUser::copyUser() const { return std::static_pointer_cast<QLUser>(copy()); }
