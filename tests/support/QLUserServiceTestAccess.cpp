/*
 * Exposes and clears the user service's private record of the last sign-in end and its return
 * flag.
 */
#include "tests/support/QLUserServiceTestAccess.h"

#include "core/services/QLUserService.h"

const std::optional<QLSignInEnd>& QLUserServiceTestAccess::lastSignInEnd(const QLUserService& service) {
  return service.lastSignInEnd_;
}

void QLUserServiceTestAccess::forgetSignInEnds(QLUserService& service) {
  service.lastSignInEnd_.reset();
  service.herReturn_ = false;
}
