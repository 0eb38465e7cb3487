/*
 * Tests the base model through QLUser and a local Profile class: JSON mapping both ways with type
 * coercion, array mapping that skips non-objects, merges of partial updates, cross-class merges
 * with a subclass hook, and default serialization of QLUserStorageData.
 */
#include "core/model/QLBaseModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/model/QLUser.h"
#include "core/model/QLUserStorageData.h"
#include "modelmapper/ModelTable.h"

namespace {

using fnd::Json;

// Shares "token" and "sex" with QLUser, and has a merge hook for "note".
class Profile : public QLBaseModel {
 public:
  std::optional<std::string> token;
  std::optional<std::int64_t> sex;
  std::optional<std::string> note;
  std::optional<std::string> nickname;

  // The function-local static builds the table once, on first use, and every Profile shares it.
  static const modelmapper::ModelClass& classInfo() {
    static const modelmapper::ModelClass table = modelmapper::ModelTable<Profile>("Profile")
                                                     .property("token", &Profile::token)
                                                     .property("sex", &Profile::sex)
                                                     .property("note", &Profile::note)
                                                     .property("nickname", &Profile::nickname)
                                                     .build();
    return table;
  }
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

 protected:
  // Handles only note; every other name returns false, so the base copies it. The two notes are
  // joined with "+", and an absent side counts as empty: "a" and "b" give "a+b".
  bool mergeValueHook(const std::string& name, const QLBaseModel& other) override {
    if (name != "note") return false;
    note = note.value_or("") + "+" + static_cast<const Profile&>(other).note.value_or("");
    return true;
  }
};

TEST(QLBaseModelTest, UserMapsTheServerKeysBothWays) {
  // The reply mixes types on purpose: parentID is a number, sex a string, existStudent the integer
  // 1, and extra is a key no model declares.
  Json reply = Json::parse(R"({"userID": "u1", "parentID": 7, "userName": "李", "loginName": "l",
      "headPhoto": "http://a/p.png", "sex": "1", "birthDay": 19900101, "existStudent": 1,
      "hasbindStudent": true, "token": "t", "mobile": "13800000000", "extra": "ignored"})");
  auto user = QLBaseModel::modelWithJson<QLUser>(reply);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->userID(), "u1");
  // The numeric parentID 7 is read back as the string "7".
  EXPECT_EQ(user->parentID(), "7");
  EXPECT_EQ(user->avatar(), "http://a/p.png");
  EXPECT_EQ(user->sex(), 1);
  // existStudent's integer 1 is read as true.
  EXPECT_TRUE(user->hasSameMobileChild());
  EXPECT_TRUE(user->hasAssociate());
  Json back = user->modelToDictionary();
  // The expected round trip: the unknown key is dropped, each coerced value is written in its
  // model type (string, integer, bool), and server keys such as headPhoto come back unchanged.
  reply.erase("extra");
  reply["parentID"] = "7";
  reply["sex"] = 1;
  reply["existStudent"] = true;
  EXPECT_EQ(back, reply);
  // An array is not an object, so no model is made.
  EXPECT_FALSE(QLBaseModel::modelWithJson<QLUser>(Json::array()));
}

TEST(QLBaseModelTest, ArrayOfModelsSkipsWhatIsNotAnObject) {
  // The 3 between the two objects is skipped, so "b" lands at index 1.
  auto users = QLBaseModel::arrayOfModelsFromDictionaries<QLUser>(
      Json::parse(R"([{"userID": "a"}, 3, {"userID": "b"}])"));
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[1]->userID(), "b");
  // A null value gives an empty list rather than a failure.
  EXPECT_TRUE(QLBaseModel::arrayOfModelsFromDictionaries<QLUser>(nullptr).empty());
}

TEST(QLBaseModelTest, MergeKeepsWhatThePartialModelDoesNotCarry) {
  auto current = QLBaseModel::modelWithJson<QLUser>(Json::parse(
      R"({"userID": "u", "headPhoto": "p.png", "token": "t", "hasbindStudent": true, "sex": 2})"));
  // The update carries only userName; every other property has no value and so is not merged.
  auto update = QLBaseModel::modelWithJson<QLUser>(Json::parse(R"({"userName": "new"})"));
  current->mergeValuesForKeysFromModel(*update);
  EXPECT_EQ(current->userName(), "new");
  EXPECT_EQ(current->avatar(), "p.png");
  EXPECT_EQ(current->token(), "t");
  EXPECT_TRUE(current->hasAssociate());  // a reply without the link flag does not unlink
  EXPECT_EQ(current->sex(), 2);

  // hasbindStudent 0 is a value (false), so unlike an absent key it does overwrite the link.
  auto unlink = QLBaseModel::modelWithJson<QLUser>(Json::parse(R"({"hasbindStudent": 0})"));
  current->mergeValuesForKeysFromModel(*unlink);
  EXPECT_FALSE(current->hasAssociate());
}

TEST(QLBaseModelTest, MergeAcrossClassesTakesSharedPropertiesAndHonoursTheHook) {
  auto user = QLBaseModel::modelWithJson<QLUser>(Json::parse(R"({"token": "t2", "sex": 1})"));
  Profile profile;
  profile.nickname = "keep";
  // Only token and sex are declared by both classes; nickname exists only on Profile, so it keeps
  // its own value.
  profile.mergeValuesForKeysFromModel(*user);
  EXPECT_EQ(profile.token, "t2");
  EXPECT_EQ(profile.sex, 1);
  EXPECT_EQ(profile.nickname, "keep");

  Profile other;
  other.note = "b";
  profile.note = "a";
  // Calling mergeValueForKey directly still goes through the hook.
  profile.mergeValueForKey("note", other);
  EXPECT_EQ(profile.note, "a+b");

  QLUser target;
  // other's token and sex were never set, so nothing has a value to copy.
  target.mergeValuesForKeysFromModel(other);  // nothing shared has a value
  EXPECT_FALSE(target.hasValue("token"));
}

TEST(QLBaseModelTest, StorageDataWritesItsGradeEvenWhenNeverSet) {
  QLUserStorageData storage;
  // A fresh storage object writes both fields as 0 rather than leaving them out.
  EXPECT_EQ(storage.modelToDictionary(), Json::parse(R"({"activityTimeType": 0, "reportGradeId": 0})"));
  storage.setReportGradeId(3);
  storage.setActivityTimeType(7);
  // copy() returns a base pointer, hence the cast; the copy keeps the values set before it.
  auto copy = std::static_pointer_cast<QLUserStorageData>(storage.copy());
  EXPECT_EQ(copy->reportGradeId(), 3);
  EXPECT_EQ(copy->activityTimeType(), 7);
}

}  // namespace
