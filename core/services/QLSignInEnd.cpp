/*
 * Decides whether a sign-in is the same parent back, only after an expiry and with an exactly
 * equal non-empty id, and turns an ended sign-in into JSON.
 */
#include "core/services/QLSignInEnd.h"

#include <nlohmann/json.hpp>

namespace {

const char* nameOf(QLSignInEndKind how) {
  switch (how) {
    case QLSignInEndKind::Expired:
      return "expired";
    case QLSignInEndKind::Chosen:
      return "chosen";
    case QLSignInEndKind::Replaced:
      return "replaced";
  }
  // Only a value outside the three kinds gets here; its JSON "how" is then empty.
  return "";
}

}  // namespace

bool QLSignInEnd::isReturnOf(const std::string& nextAccountID) const {
  return how == QLSignInEndKind::Expired && !accountID.empty() && nextAccountID == accountID;
}

fnd::Json QLSignInEnd::toJson() const { return {{"accountID", accountID}, {"how", nameOf(how)}}; }
