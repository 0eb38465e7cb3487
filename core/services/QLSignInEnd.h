#pragma once
#include <string>

#include "fnd/Json.h"

// How a parent's sign-in ended.
enum class QLSignInEndKind {
  // The server no longer takes it: she may come back to what she left.
  Expired,
  // She signed out (设置): nothing of it is kept, for her own next sign-in either.
  Chosen,
  // Another account signed in over it.
  Replaced,
};

// Whose sign-in ended and how: the one fact that tells the same parent back after an expiry,
// who finds what stayed of hers (her tabs' stacks, what the end cut off, her range), from
// anyone else, who starts afresh.
struct QLSignInEnd {
  // The account's id; empty for an account that had none.
  std::string accountID;
  QLSignInEndKind how = QLSignInEndKind::Chosen;

  // Whether a sign-in of the account with `nextAccountID` after this end is the same parent
  // back: only after an expiry, and only with the same id. An account without an id cannot be
  // proven to be hers, so it is nobody's to come back to.
  bool isReturnOf(const std::string& nextAccountID) const;
  // {"accountID": the id, "how": "expired", "chosen" or "replaced"}.
  fnd::Json toJson() const;
};
