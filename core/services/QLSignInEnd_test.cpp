#include "core/services/QLSignInEnd.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

// The rule every place that keeps something for her return reads: the same non-empty account
// id after an expiry is hers again; anyone else, an account without an id, or anyone after a
// sign-out she chose or another account's sign-in over hers, starts afresh.
TEST(QLSignInEndTest, OnlyTheSameAccountIdAfterAnExpiryIsHerReturn) {
  struct Case {
    const char* name;
    QLSignInEndKind how;
    const char* ended;  // whose sign-in ended
    const char* next;   // who signs in
    bool herReturn;
  };
  const Case cases[] = {
      {"she after her expiry", QLSignInEndKind::Expired, "501", "501", true},
      {"another parent after her expiry", QLSignInEndKind::Expired, "501", "502", false},
      {"an id-less account after an id-less account's expiry", QLSignInEndKind::Expired, "", "", false},
      {"an id-less account after her expiry", QLSignInEndKind::Expired, "501", "", false},
      {"she after an id-less account's expiry", QLSignInEndKind::Expired, "", "501", false},
      {"an id that only begins like hers", QLSignInEndKind::Expired, "501", "5010", false},
      {"she after a sign-out she chose", QLSignInEndKind::Chosen, "501", "501", false},
      {"another parent after a sign-out she chose", QLSignInEndKind::Chosen, "501", "502", false},
      {"she after another account signed in over her", QLSignInEndKind::Replaced, "501", "501", false},
      {"the account that replaced hers", QLSignInEndKind::Replaced, "501", "502", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((QLSignInEnd{c.ended, c.how}.isReturnOf(c.next)), c.herReturn);
  }
}

TEST(QLSignInEndTest, ItsJsonNamesTheAccountAndHowItEnded) {
  EXPECT_EQ((QLSignInEnd{"501", QLSignInEndKind::Expired}.toJson()),
            (fnd::Json{{"accountID", "501"}, {"how", "expired"}}));
  EXPECT_EQ((QLSignInEnd{"501", QLSignInEndKind::Chosen}.toJson()),
            (fnd::Json{{"accountID", "501"}, {"how", "chosen"}}));
  EXPECT_EQ((QLSignInEnd{"", QLSignInEndKind::Replaced}.toJson()), (fnd::Json{{"accountID", ""}, {"how", "replaced"}}));
}

}  // namespace
