#pragma once
#include <optional>

#include "core/services/QLSignInEnd.h"

class QLUserService;

// What tests reach of the user service and the app never calls.
struct QLUserServiceTestAccess {
  // Whose sign-in ended last and how; none before the first end in this process.
  static const std::optional<QLSignInEnd>& lastSignInEnd(const QLUserService& service);
  // Back to a new process's state: no sign-in has ended.
  static void forgetSignInEnds(QLUserService& service);
};
