#include "core/util/QLCutWriteSettlement.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/net/SimRequest.h"
#include "core/services/QLUserService.h"
#include "fnd-testing/TemporaryHome.h"
#include "net/NetError.h"
#include "tests/support/SignedInUser.h"

namespace {

enum class Answer { Taken, NoAnswer, Refused, Failed };

fnd::Error answerError(Answer answer) {
  if (answer == Answer::Failed) return net::makeNetError(net::kErrorNetworkConnectionLost, "/parent/user/feedback");
  fnd::Error error = net::makeNetError(net::kErrorCancelled, "/parent/user/feedback");
  if (answer == Answer::Taken) error.userInfo[kSimRequestTakenKey] = true;
  if (answer == Answer::Refused) error.userInfo[kSimRequestRefusedKey] = true;
  return error;
}

// When the write's answer lands, against the sign-ins after hers ended by an expiry.
enum class Landing { BeforeHerReturn, AfterHerReturn, AfterAnotherParent, BeforeHerSignInAfterSheChoseToLeave };

// Every write cut off by the end of her sign-in is settled by its answer alone, whenever it
// lands: a taken one is told to her, one whose answer was lost or refused is asked again, each
// once and for her only; a failure of its own is the writer's to show.
TEST(QLCutWriteSettlementTest, AnAnswerIsSettledForHerOnceWheneverItLands) {
  qltest::TemporaryHome home;
  struct Case {
    Answer answer;
    Landing landing;
    bool settled;  // what settle() answers
    std::vector<std::string> ran;
  };
  const std::vector<std::string> told{"told"};
  const std::vector<std::string> asked{"asked again"};
  const std::vector<std::string> none;
  const Case cases[] = {
      {Answer::Taken, Landing::BeforeHerReturn, true, told},
      {Answer::Taken, Landing::AfterHerReturn, true, told},
      {Answer::Taken, Landing::AfterAnotherParent, true, none},
      {Answer::Taken, Landing::BeforeHerSignInAfterSheChoseToLeave, true, none},
      {Answer::NoAnswer, Landing::BeforeHerReturn, true, asked},
      {Answer::NoAnswer, Landing::AfterHerReturn, true, asked},
      {Answer::NoAnswer, Landing::AfterAnotherParent, true, none},
      {Answer::NoAnswer, Landing::BeforeHerSignInAfterSheChoseToLeave, true, none},
      {Answer::Refused, Landing::BeforeHerReturn, true, asked},
      {Answer::Refused, Landing::AfterHerReturn, true, asked},
      {Answer::Refused, Landing::AfterAnotherParent, true, none},
      {Answer::Failed, Landing::BeforeHerReturn, false, none},
      {Answer::Failed, Landing::AfterHerReturn, false, none},
  };
  auto& users = QLUserService::sharedUserService();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "answer " << static_cast<int>(c.answer) << ", landing "
                                    << static_cast<int>(c.landing));
    std::vector<std::string> ran;
    QLCutWriteSettlement settlement;
    const auto land = [&] {
      EXPECT_EQ(settlement.settle(answerError(c.answer), [&] { ran.push_back("told"); },
                                  [&] { ran.push_back("asked again"); }),
                c.settled);
    };
    auto her = std::make_unique<qltest::SignedInUser>("li-token", "100");
    const bool chosen = c.landing == Landing::BeforeHerSignInAfterSheChoseToLeave;
    ASSERT_TRUE(users.userWantLogout(chosen ? QLSignInEndKind::Chosen : QLSignInEndKind::Expired));
    if (c.landing == Landing::BeforeHerReturn || chosen) land();
    EXPECT_EQ(ran, none) << "nothing runs while nobody is signed in";
    const bool another = c.landing == Landing::AfterAnotherParent;
    std::optional<qltest::SignedInUser> next;
    next.emplace(another ? "zw-token" : "li-token-2", another ? "200" : "100");
    if (c.landing == Landing::AfterHerReturn || another) land();
    EXPECT_EQ(ran, c.ran);
    // Her next return runs nothing more.
    next.reset();
    next.emplace("li-token-3", another ? "200" : "100");
    EXPECT_EQ(ran, c.ran);
    next.reset();
    her.reset();
  }
}

// The writer gone before her return takes what waited for it along.
TEST(QLCutWriteSettlementTest, WhatWaitsForHerReturnGoesWithItsWriter) {
  qltest::TemporaryHome home;
  auto& users = QLUserService::sharedUserService();
  int ran = 0;
  auto her = std::make_unique<qltest::SignedInUser>("li-token", "100");
  ASSERT_TRUE(users.userWantLogout(QLSignInEndKind::Expired));
  auto settlement = std::make_unique<QLCutWriteSettlement>();
  EXPECT_TRUE(settlement->settle(answerError(Answer::Taken), [&] { ++ran; }, [&] { ++ran; }));
  EXPECT_TRUE(settlement->settle(answerError(Answer::NoAnswer), [&] { ++ran; }, [&] { ++ran; }));
  settlement.reset();
  qltest::SignedInUser again("li-token-2", "100");
  EXPECT_EQ(ran, 0);
}

// Two writes settled while nobody is signed in both run at her return, in the order their
// answers landed.
TEST(QLCutWriteSettlementTest, EveryWriteSettledBeforeHerReturnRunsAtItInOrder) {
  qltest::TemporaryHome home;
  auto& users = QLUserService::sharedUserService();
  std::vector<std::string> ran;
  QLCutWriteSettlement settlement;
  auto her = std::make_unique<qltest::SignedInUser>("li-token", "100");
  ASSERT_TRUE(users.userWantLogout(QLSignInEndKind::Expired));
  EXPECT_TRUE(settlement.settle(answerError(Answer::NoAnswer), {}, [&] { ran.push_back("first asked again"); }));
  EXPECT_TRUE(settlement.settle(answerError(Answer::Taken), [&] { ran.push_back("second told"); }, {}));
  EXPECT_TRUE(settlement.settle(answerError(Answer::Taken), {}, [&] { ran.push_back("never"); }));
  qltest::SignedInUser again("li-token-2", "100");
  EXPECT_EQ(ran, (std::vector<std::string>{"first asked again", "second told"}));
}

}  // namespace
