/*
 * Drives QLUserService over a defaults file and a secure-store file kept in one temporary folder,
 * rebuilding stores and service from those files to stand in for a new process. An observer
 * registered for each of the six user notifications snapshots what any screen could read at that
 * moment, so the tests check both the order of announcements and the state each one sees.
 * Table-driven cases cover account identity, sign-in-bound callbacks and the record of how
 * sign-ins ended. Further cases cover restoring, the token kept apart from plain defaults, owed
 * logouts cut short by an app exit, and writes failing on a full disk.
 */
#include "core/services/QLUserService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/AtomicFile.h"
#include "fnd/Log.h"
#include "fnd/NotificationCenter.h"
#include "fnd/SecureStore.h"
#include "fnd/StorageEpoch.h"
#include "fnd/UserDefaults.h"
#include "tests/support/QLUserServiceTestAccess.h"

namespace {

using fnd::Json;

// One service over its own defaults and secure-store files, with a log of the user
// notifications and of what an observer could read when each arrived.
class QLUserServiceTest : public ::testing::Test {
 protected:
  // Taken inside the observer while the notification is delivered, so it shows what the service
  // already holds at that point; grade is -1 when there are no per-user values.
  struct Seen {
    std::string name;
    Json userInfo;
    bool userAvailable;
    std::string currentUserID;  // "" when none
    bool hasStorage;
    std::int64_t grade;
    bool herReturn;
    Json lastEnd;  // lastSignInEnd(), null when none
  };

  // Each test begins with a service built from whatever the fresh temporary folder holds.
  void SetUp() override {
    restart();
  }
  void TearDown() override {
    observers_.clear();
  }

  // A new process: fresh stores read the files, and a fresh service restores from them.
  void restart() {
    // The observers go before the service they filter on is destroyed, and the log empties, so the
    // next run's log holds only notifications of the new service.
    observers_.clear();
    seen_.clear();
    // The service keeps references to both stores, so it must be gone before they are replaced or
    // it would hold dangling references.
    service_.reset();
    defaults_ = std::make_unique<fnd::UserDefaults>(dir_ / "defaults.json");
    secure_ = std::make_unique<fnd::SecureStore>(dir_ / "secure.json");
    // Observers are added only after the constructor, so a restore is never logged;
    // RestartRestoresAnEqualUserWithItsToken relies on that to expect an empty log.
    service_ = std::make_unique<QLUserService>(*defaults_, *secure_);
    for (const char* name : {kQLUserWillLoginNotification, kQLUserDidLoginNotification,
                             kQLUserWillLogoutNotification, kQLUserDidLogoutNotification,
                             kQLUserWillUpdateNotification, kQLUserDidUpdateNotification}) {
      // Filtered on the service as sender, matching post(), which passes the service itself.
      observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
          name, service_.get(), [this](const fnd::Notification& n) {
            // The getters take the service's non-recursive mutex; this works because the service
            // posts only outside its locked blocks.
            auto user = service_->user();
            auto storage = service_->userStorege();
            seen_.push_back({n.name, n.userInfo, service_->userAvailable(),
                             user ? user->userID() : "", storage != nullptr,
                             storage ? storage->reportGradeId() : -1, service_->isHerReturn(),
                             QLUserServiceTestAccess::lastSignInEnd(*service_)
                                 ? QLUserServiceTestAccess::lastSignInEnd(*service_)->toJson()
                                 : Json()});
          }));
    }
  }

  // The token sits in the model's JSON so that saving has to split it off into the secure store.
  static std::shared_ptr<QLUser> makeUser(const std::string& id, const std::string& token) {
    return QLBaseModel::modelWithJson<QLUser>(
        {{"userID", id}, {"userName", "李" + id}, {"headPhoto", "http://a/" + id + ".png"},
         {"existStudent", true}, {"hasbindStudent", true}, {"token", token},
         {"mobile", "13800000000"}});
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& s : seen_) out.push_back(s.name);
    return out;
  }

  // Raw file text, so a token anywhere in the file is caught, not only under the user key.
  static std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  // Lives across restart(), so files written in one run are read by the next.
  qltest::TemporaryFolder dir_;
  std::unique_ptr<fnd::UserDefaults> defaults_;
  std::unique_ptr<fnd::SecureStore> secure_;
  std::unique_ptr<QLUserService> service_;
  std::vector<fnd::ObserverToken> observers_;
  std::vector<Seen> seen_;
};

TEST_F(QLUserServiceTest, SignInStoresTheUserAndFreshValuesBeforeDidLogin) {
  auto user = makeUser("u1", "secret-token-1");
  EXPECT_TRUE(service_->userWantLogin(user));

  ASSERT_EQ(names(), (std::vector<std::string>{kQLUserWillLoginNotification,
                                               kQLUserDidLoginNotification}));
  // willlogin runs before the user is set: observers still see nobody signed in.
  EXPECT_FALSE(seen_[0].userAvailable);
  EXPECT_EQ(seen_[0].currentUserID, "");
  EXPECT_TRUE(seen_[1].userAvailable);
  EXPECT_EQ(seen_[1].currentUserID, "u1");
  EXPECT_TRUE(seen_[1].hasStorage);
  EXPECT_EQ(seen_[1].grade, 0);
  // Both notifications carry the caller's user, not the service's copy, with the same dictionary.
  for (const auto& s : seen_) EXPECT_EQ(s.userInfo, (Json{{"user", user->modelToDictionary()}}));

  // The service keeps a copy of its own.
  user->setUserName("changed");
  // userWantLogin stores copyUser(), so changing the caller's object leaves the service's user
  // untouched.
  EXPECT_EQ(service_->user()->userName(), "李u1");

  Json stored = defaults_->object(kQLUserDefaultsKey);
  EXPECT_EQ(stored["headPhoto"], "http://a/u1.png");
  EXPECT_EQ(stored["existStudent"], true);
  EXPECT_EQ(stored["hasbindStudent"], true);
  // saveUserLocked erases the token key before writing to the defaults and puts the token into the
  // secure store instead.
  EXPECT_FALSE(stored.contains("token"));
  EXPECT_EQ(defaults_->object(kQLUserStorageDefaultsKey), (Json{{"activityTimeType", 0}, {"reportGradeId", 0}}));
  EXPECT_EQ(secure_->get(kQLUserTokenSecureKey), "secret-token-1");
  EXPECT_EQ(fileText(defaults_->file()).find("secret-token-1"), std::string::npos);
}

TEST_F(QLUserServiceTest, RestartRestoresAnEqualUserWithItsToken) {
  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok")));
  service_->userStorege()->setReportGradeId(4);
  service_->userStorege()->setActivityTimeType(7);
  EXPECT_TRUE(service_->saveCurrentUserStorageData());
  Json before = service_->user()->modelToDictionary();

  restart();
  ASSERT_TRUE(service_->user());
  EXPECT_TRUE(service_->userAvailable());
  // Equal including the token, because the constructor puts the secure-store token back into the
  // JSON before building the model.
  EXPECT_EQ(service_->user()->modelToDictionary(), before);
  EXPECT_EQ(service_->user()->token(), "tok");
  ASSERT_TRUE(service_->userStorege());
  EXPECT_EQ(service_->userStorege()->reportGradeId(), 4);
  EXPECT_EQ(service_->userStorege()->activityTimeType(), 7);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(QLUserServiceTest, RestoredUserWithoutStoredValuesGetsEmptyOnesThatCanBeSaved) {
  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok")));
  defaults_->remove(kQLUserStorageDefaultsKey);
  restart();
  // The constructor makes empty per-user values when it restores a user without any stored.
  ASSERT_TRUE(service_->userStorege());
  service_->userStorege()->setReportGradeId(2);
  EXPECT_TRUE(service_->saveCurrentUserStorageData());
  EXPECT_EQ(defaults_->object(kQLUserStorageDefaultsKey), (Json{{"activityTimeType", 0}, {"reportGradeId", 2}}));
}

TEST_F(QLUserServiceTest, UnreadableStoredUserLeavesTheAppSignedOut) {
  defaults_->set(kQLUserDefaultsKey, "not a user");
  restart();
  EXPECT_FALSE(service_->user());
  EXPECT_FALSE(service_->userAvailable());
  // No per-user values either: they are only made up when a user was restored.
  EXPECT_FALSE(service_->userStorege());
}

TEST_F(QLUserServiceTest, SignOutRemovesTheUserBeforeDidLogoutAndTheValuesAfter) {
  auto user = makeUser("u1", "tok");
  EXPECT_TRUE(service_->userWantLogin(user));
  seen_.clear();
  EXPECT_TRUE(service_->userWantLogout());

  ASSERT_EQ(names(), (std::vector<std::string>{kQLUserWillLogoutNotification,
                                               kQLUserDidLogoutNotification}));
  EXPECT_TRUE(seen_[0].userAvailable);
  EXPECT_EQ(seen_[0].currentUserID, "u1");
  EXPECT_FALSE(seen_[1].userAvailable);
  EXPECT_EQ(seen_[1].currentUserID, "");
  // Per-user values are removed in a second locked block, after didlogout is posted, so its
  // observers can still read them.
  EXPECT_TRUE(seen_[1].hasStorage);  // still in place for didlogout observers
  EXPECT_EQ(seen_[1].userInfo["user"]["userID"], "u1");

  EXPECT_FALSE(service_->userStorege());
  EXPECT_TRUE(defaults_->object(kQLUserDefaultsKey).is_null());
  EXPECT_TRUE(defaults_->object(kQLUserStorageDefaultsKey).is_null());
  EXPECT_FALSE(secure_->get(kQLUserTokenSecureKey));
  restart();
  EXPECT_FALSE(service_->user());
}

TEST_F(QLUserServiceTest, NothingHappensWithoutAUser) {
  // A null user returns before endSignIn, so nothing is posted and the sign-in serial stays.
  EXPECT_TRUE(service_->userWantLogin(nullptr));
  EXPECT_TRUE(service_->userWantLogout());
  EXPECT_TRUE(seen_.empty());
  EXPECT_FALSE(service_->user());

  // With no current user the merge is skipped and saveUserLocked returns true, but both update
  // notifications are still posted.
  EXPECT_TRUE(service_->updateCurrentUserWithUser(*makeUser("u", "t")));
  ASSERT_EQ(names(), (std::vector<std::string>{kQLUserWillUpdateNotification,
                                               kQLUserDidUpdateNotification}));
  // post() builds user info only for a non-null user, so both carry null.
  EXPECT_TRUE(seen_[0].userInfo.is_null());
  EXPECT_TRUE(seen_[1].userInfo.is_null());
  EXPECT_FALSE(service_->user());
}

// What a parent began hears its answer only while her sign-in lasts; the observers of a
// sign-out already find it ended.
TEST_F(QLUserServiceTest, ACallbackRunsOnlyUnderTheSignInItWasMadeUnder) {
  struct Case {
    const char* name;
    std::function<void(QLUserService&)> meanwhile;
    bool runs;
  };
  const Case cases[] = {
      {"nothing changed", [](QLUserService&) {}, true},
      {"her details updated", [](QLUserService& s) { EXPECT_TRUE(s.updateCurrentUserWithUser(*makeUser("u1", "tok2"))); }, true},
      {"a sign-in of nobody", [](QLUserService& s) { EXPECT_TRUE(s.userWantLogin(nullptr)); }, true},
      {"her sign-out", [](QLUserService& s) { EXPECT_TRUE(s.userWantLogout()); }, false},
      {"another parent signed in", [](QLUserService& s) { EXPECT_TRUE(s.userWantLogin(makeUser("u2", "tok3"))); }, false},
      {"she signed in again", [](QLUserService& s) { EXPECT_TRUE(s.userWantLogin(makeUser("u1", "tok4"))); }, false},
      {"signed out and back in", [](QLUserService& s) {
         EXPECT_TRUE(s.userWantLogout());
         EXPECT_TRUE(s.userWantLogin(makeUser("u1", "tok5")));
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts under a new sign-in of u1, which also ends whatever the previous case left
    // in place.
    EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok1")));
    std::vector<std::string> heard;
    // The wrapper captures the serial current now; the std::function works because the wrapper
    // forwards any arguments to the wrapped callback.
    std::function<void(const std::string&, int)> callback =
        service_->forThisSignIn([&heard](const std::string& text, int number) { heard.push_back(text + std::to_string(number)); });
    // The platform's work (pictures, pages, cookies) keeps nothing past the same end.
    const auto epoch = fnd::StorageEpoch::current();
    c.meanwhile(*service_);
    callback("answer", 7);
    // Only the cases that call endSignIn silence it: an update and a null sign-in do not, while
    // any real sign-in does, even of the same id.
    EXPECT_EQ(heard, c.runs ? std::vector<std::string>{"answer7"} : std::vector<std::string>{});
    // endSignIn bumps the serial and renews the epoch together, so the earlier epoch has ended
    // exactly when the callback is silenced.
    EXPECT_EQ(epoch->hasEnded(), !c.runs);
  }

  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok1")));
  std::vector<bool> heardBySignOutObservers;
  auto callback = service_->forThisSignIn([&] { heardBySignOutObservers.push_back(true); });
  const auto epoch = fnd::StorageEpoch::current();
  bool epochEndedBeforeThePurge = false;
  auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
      kQLUserWillLogoutNotification, service_.get(), [&](const fnd::Notification&) {
        // userWantLogout calls endSignIn before posting willlogout, so this call already does
        // nothing.
        callback();
        epochEndedBeforeThePurge = epoch->hasEnded();
      });
  EXPECT_TRUE(service_->userWantLogout());
  EXPECT_TRUE(heardBySignOutObservers.empty());
  EXPECT_TRUE(epochEndedBeforeThePurge);
}

TEST_F(QLUserServiceTest, SignInOverAnotherAccountPurgesItFirst) {
  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok1")));
  service_->userStorege()->setReportGradeId(5);
  EXPECT_TRUE(service_->saveCurrentUserStorageData());
  seen_.clear();

  EXPECT_TRUE(service_->userWantLogin(makeUser("u2", "tok2")));
  EXPECT_EQ(names(), (std::vector<std::string>{
                         kQLUserWillLogoutNotification, kQLUserDidLogoutNotification,
                         kQLUserWillLoginNotification, kQLUserDidLoginNotification}));
  EXPECT_EQ(seen_[1].userInfo["user"]["userID"], "u1");
  // The new account's didlogin observers find fresh values (grade 0), not u1's 5.
  EXPECT_EQ(seen_[3].grade, 0);
  EXPECT_EQ(secure_->get(kQLUserTokenSecureKey), "tok2");

  // The same account signing in again is no switch, yet its per-user values start afresh.
  service_->userStorege()->setReportGradeId(7);
  service_->userStorege()->setActivityTimeType(7);
  EXPECT_TRUE(service_->saveCurrentUserStorageData());
  seen_.clear();
  EXPECT_TRUE(service_->userWantLogin(makeUser("u2", "tok3")));
  EXPECT_EQ(names(), (std::vector<std::string>{kQLUserWillLoginNotification,
                                               kQLUserDidLoginNotification}));
  EXPECT_EQ(service_->user()->token(), "tok3");
  EXPECT_EQ(seen_[1].grade, 0);
  EXPECT_EQ(defaults_->object(kQLUserStorageDefaultsKey), (Json{{"activityTimeType", 0}, {"reportGradeId", 0}}));
}

TEST_F(QLUserServiceTest, OnlyAMatchingNonEmptyUserIdKeepsTheSignedInAccount) {
  struct Case {
    const char* name;
    Json first;
    Json second;
    bool purged;
  };
  // sameAccount needs a non-empty id on the current user equal to the new one; e.g. "both ids
  // empty": the current id is empty, so isAnotherAccount is true and u1's first sign-in is purged.
  const Case cases[] = {
      {"same id and parent", {{"userID", "u1"}, {"parentID", "p1"}},
       {{"userID", "u1"}, {"parentID", "p1"}}, false},
      {"same id, reply without parent", {{"userID", "u1"}, {"parentID", "p1"}},
       {{"userID", "u1"}}, false},
      {"other id", {{"userID", "u1"}}, {{"userID", "u2"}}, true},
      {"neither has an id", {{"userName", "a"}}, {{"userName", "b"}}, true},
      {"both ids empty", {{"userID", ""}}, {{"userID", ""}}, true},
      {"new user without id", {{"userID", "u1"}}, {{"userName", "b"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(service_->userWantLogin(QLBaseModel::modelWithJson<QLUser>(c.first)));
    seen_.clear();
    EXPECT_TRUE(service_->userWantLogin(QLBaseModel::modelWithJson<QLUser>(c.second)));
    std::vector<std::string> expected;
    if (c.purged) expected = {kQLUserWillLogoutNotification, kQLUserDidLogoutNotification};
    expected.push_back(kQLUserWillLoginNotification);
    expected.push_back(kQLUserDidLoginNotification);
    EXPECT_EQ(names(), expected);
    // Leaves nobody signed in, so the next case's first sign-in has nothing to replace.
    EXPECT_TRUE(service_->userWantLogout());
  }
}

// Every sign-out records whose sign-in ended and how, before anyone hears of it and in its
// notifications; every sign-in is settled, from that record, as her return or a fresh one,
// before its observers run and for as long as it lasts.
TEST_F(QLUserServiceTest, EverySignOutRecordsHowTheSignInEndedAndEverySignInReadsIt) {
  struct Step {
    const char* name;
    std::function<void(QLUserService&)> act;
    std::vector<std::string> notified;
    Json ended;  // the sign-out notifications' record, and the last sign-in end after the step
    bool herReturn;  // after the step, as the last observer heard it
  };
  const auto signIn = [](const char* id, const char* token) {
    return [id, token](QLUserService& s) { EXPECT_TRUE(s.userWantLogin(makeUser(id, token))); };
  };
  const auto signOut = [](QLSignInEndKind how) {
    return [how](QLUserService& s) { EXPECT_TRUE(s.userWantLogout(how)); };
  };
  const std::vector<std::string> in{kQLUserWillLoginNotification, kQLUserDidLoginNotification};
  const std::vector<std::string> out{kQLUserWillLogoutNotification, kQLUserDidLogoutNotification};
  const std::vector<std::string> outIn{kQLUserWillLogoutNotification, kQLUserDidLogoutNotification,
                                       kQLUserWillLoginNotification, kQLUserDidLoginNotification};
  const Json u1Expired{{"accountID", "u1"}, {"how", "expired"}};
  const Json u1Replaced{{"accountID", "u1"}, {"how", "replaced"}};
  const Json u1Chosen{{"accountID", "u1"}, {"how", "chosen"}};
  const Json u2Chosen{{"accountID", "u2"}, {"how", "chosen"}};
  const Json u2Expired{{"accountID", "u2"}, {"how", "expired"}};
  // "u1 again over herself" is a return because a same-id user is signed in, whatever the record
  // says; in "u2 over u1" the replacing logout records u1 as replaced before the return is settled
  // for u2.
  const Step steps[] = {
      {"u1's first sign-in", signIn("u1", "t1"), in, nullptr, false},
      {"u1's expiry", signOut(QLSignInEndKind::Expired), out, u1Expired, false},
      {"u1 back", signIn("u1", "t2"), in, u1Expired, true},
      {"u1 again over herself", signIn("u1", "t3"), in, u1Expired, true},
      {"u2 over u1", signIn("u2", "t4"), outIn, u1Replaced, false},
      {"u2's own sign-out", signOut(QLSignInEndKind::Chosen), out, u2Chosen, false},
      {"u2 after her sign-out", signIn("u2", "t5"), in, u2Chosen, false},
      {"u2's expiry", signOut(QLSignInEndKind::Expired), out, u2Expired, false},
      {"u1 after u2's expiry", signIn("u1", "t6"), in, u2Expired, false},
      {"u1's own sign-out", signOut(QLSignInEndKind::Chosen), out, u1Chosen, false},
      {"nobody to sign out", signOut(QLSignInEndKind::Expired), {}, u1Chosen, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    seen_.clear();
    step.act(*service_);
    EXPECT_EQ(names(), step.notified);
    for (const Seen& seen : seen_) {
      if (seen.name == kQLUserWillLogoutNotification || seen.name == kQLUserDidLogoutNotification) {
        // lastSignInEnd_ is set and herReturn_ cleared before willlogout is posted, so both
        // sign-out observers already read the same record the user info carries.
        EXPECT_EQ(seen.userInfo.value(kQLUserNotificationSignInEndKey, Json()), step.ended) << seen.name;
        EXPECT_EQ(seen.lastEnd, step.ended) << seen.name;
        EXPECT_FALSE(seen.herReturn) << seen.name;
      } else {
        // Sign-in and update posts pass no end, so their user info never has the key.
        EXPECT_FALSE(seen.userInfo.contains(kQLUserNotificationSignInEndKey)) << seen.name;
      }
    }
    if (!seen_.empty()) {
      // herReturn_ is settled before willlogin is posted, so every login observer already reads
      // the final value.
      EXPECT_EQ(seen_.back().herReturn, step.herReturn);
    }
    EXPECT_EQ(service_->isHerReturn(), step.herReturn);
    const auto& last = QLUserServiceTestAccess::lastSignInEnd(*service_);
    EXPECT_EQ(last ? last->toJson() : Json(), step.ended);
  }

  // With no record and nobody signed in, the next sign-in is neither over herself nor a return.
  QLUserServiceTestAccess::forgetSignInEnds(*service_);
  EXPECT_FALSE(QLUserServiceTestAccess::lastSignInEnd(*service_));
  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "t7")));
  EXPECT_FALSE(service_->isHerReturn());
}

// The app ended between her confirmed sign-out's owed logout and its end on the device: her
// token is both kept and owed. The next start finds her signed out, and her token gone but
// for the logout it owes the server.
TEST_F(QLUserServiceTest, ASignOutCutBeforeItEndedHereHasEndedAtTheNextStart) {
  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok")));
  // Written directly, as if the app ended after the logout was owed but before the sign-out
  // removed the user here.
  ASSERT_TRUE(secure_->set(kQLOwedLogoutsSecureKey, R"([{"token":"tok","body":null}])"));
  // The constructor finds the kept token in the owed list and removes token, user and per-user
  // values, but leaves the owed list for its logout to be sent.
  restart();
  EXPECT_FALSE(service_->user());
  EXPECT_FALSE(secure_->get(kQLUserTokenSecureKey));
  EXPECT_TRUE(defaults_->object(kQLUserDefaultsKey).is_null());
  EXPECT_EQ(secure_->get(kQLOwedLogoutsSecureKey), std::optional<std::string>(R"([{"token":"tok","body":null}])"));
  restart();
  EXPECT_FALSE(service_->user());

  // Another token owed is not hers: she stays; and a sign-in with an owed token (handed out
  // again) owes it no more.
  EXPECT_TRUE(service_->userWantLogin(makeUser("u2", "tok2")));
  // tok2 is not owed, so the constructor restores u2 as usual.
  restart();
  ASSERT_TRUE(service_->user());
  EXPECT_EQ(service_->user()->token(), "tok2");
  // Signing in with tok settles its owed logout; the list becomes empty, and keepOwedLogouts then
  // removes the key instead of writing an empty array.
  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok")));
  EXPECT_FALSE(secure_->get(kQLOwedLogoutsSecureKey));
}

TEST_F(QLUserServiceTest, UpdateMergesOnlyWhatTheReplyCarriesAndSavesIt) {
  EXPECT_TRUE(service_->userWantLogin(makeUser("u1", "tok")));
  seen_.clear();

  // A reply carrying only a name; the fields it lacks must survive the merge.
  auto update = QLBaseModel::modelWithJson<QLUser>(Json::parse(R"({"userName": "新名字"})"));
  EXPECT_TRUE(service_->updateCurrentUserWithUser(*update));
  ASSERT_EQ(names(), (std::vector<std::string>{kQLUserWillUpdateNotification,
                                               kQLUserDidUpdateNotification}));
  // Each post reads this->user() at its own moment, so willupdate shows the name before the merge
  // and didupdate the one after.
  EXPECT_EQ(seen_[0].userInfo["user"]["userName"], "李u1");
  EXPECT_EQ(seen_[1].userInfo["user"]["userName"], "新名字");

  auto user = service_->user();
  EXPECT_EQ(user->userName(), "新名字");
  EXPECT_EQ(user->token(), "tok");
  EXPECT_EQ(user->avatar(), "http://a/u1.png");
  EXPECT_TRUE(user->hasAssociate());
  EXPECT_EQ(defaults_->object(kQLUserDefaultsKey)["userName"], "新名字");
  // saveUserLocked writes the token again from the merged user, which still has it.
  EXPECT_EQ(secure_->get(kQLUserTokenSecureKey), "tok");
}

}  // namespace

namespace {

TEST_F(QLUserServiceTest, AStoredUserOfTheWrongShapeWithATokenStartsSignedOut) {
  // Each shape fails the is_object check, so the constructor logs and never reaches the token.
  const Json shapes[] = {"not a user", 42, Json::array({1, 2}), true};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.dump());
    defaults_->set(kQLUserDefaultsKey, shape);
    EXPECT_TRUE(secure_->set(kQLUserTokenSecureKey, "t0k"));
    // Made before restart(), so the constructor's log line is among the captured lines.
    fnd::LogCapture capture;
    restart();
    EXPECT_FALSE(service_->user());
    EXPECT_FALSE(service_->userAvailable());
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{
                  "QLUserService: the stored user is not an object; starting signed out"}));
  }
}

// A full disk: no new file can be written, but what is on disk can still be taken off it.
class QLUserServiceFullDiskTest : public QLUserServiceTest {
 protected:
  void fillDisk() {
    // Every atomic file write now fails with ENOSPC until TearDown clears the hook.
    fnd::setAtomicWriteFaultForTesting([](const std::filesystem::path&) -> fnd::OptionalError {
      return fnd::Error{fnd::kAtomicFileErrorDomain, ENOSPC, "No space left on device",
                        Json::object()};
    });
  }
  void TearDown() override {
    // The fault hook is global; it is cleared before the base TearDown so later tests write
    // normally.
    fnd::setAtomicWriteFaultForTesting(nullptr);
    QLUserServiceTest::TearDown();
  }
};

TEST_F(QLUserServiceFullDiskTest, SignOutTakesTheTokenAndUserOffTheDisk) {
  ASSERT_TRUE(service_->userWantLogin(makeUser("7", "t0k7")));
  fillDisk();
  fnd::LogCapture capture;
  // Even with writes failing, the sign-out is expected to report success.
  EXPECT_TRUE(service_->userWantLogout());
  restart();
  EXPECT_FALSE(service_->user());
  EXPECT_EQ(secure_->get(kQLUserTokenSecureKey), std::nullopt);
  EXPECT_EQ(fileText(dir_ / "defaults.json").find("t0k7"), std::string::npos);
  // Quoted, because the user id is the JSON string "7" and a bare 7 could occur elsewhere in the
  // file.
  EXPECT_EQ(fileText(dir_ / "defaults.json").find("\"7\""), std::string::npos);
}

TEST_F(QLUserServiceFullDiskTest, AnAccountChangeThatCannotBeSavedTellsTheCaller) {
  ASSERT_TRUE(service_->userWantLogin(makeUser("7", "t0k7")));
  fillDisk();
  fnd::LogCapture capture;
  // The replacing logout takes u7 off disk, but u8's save fails, so the call reports false.
  EXPECT_FALSE(service_->userWantLogin(makeUser("8", "t0k8")));
  EXPECT_EQ(service_->user()->userID(), "8");  // this run goes on as the new account
  restart();
  // The next launch is signed out: never the old account with its token.
  EXPECT_FALSE(service_->user());
  // The new token could not be stored, and the old one was removed by the replacing logout.
  EXPECT_EQ(secure_->get(kQLUserTokenSecureKey), std::nullopt);
}

}  // namespace
