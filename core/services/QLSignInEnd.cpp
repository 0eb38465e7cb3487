#include "core/services/QLSignInEnd.h"

#include <nlohmann/json.hpp>

bool QLSignInEnd::isReturnOf(const std::string& nextAccountID) const {
  return how == QLSignInEndKind::Expired && !accountID.empty() && nextAccountID == accountID;
}

fnd::Json QLSignInEnd::toJson() const {
  const char* kind = how == QLSignInEndKind::Expired ? "expired" : how == QLSignInEndKind::Chosen ? "chosen" : "replaced";
  return {{"accountID", accountID}, {"how", kind}};
}
