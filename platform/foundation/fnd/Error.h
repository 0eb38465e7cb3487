#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "fnd/Json.h"

namespace fnd {

// An error passed where an operation can fail; absent on success.
struct Error {
  std::string domain;
  long code = 0;
  std::string description;
  Json userInfo = Json::object();

  bool operator==(const Error& other) const {
    return domain == other.domain && code == other.code && description == other.description &&
           userInfo == other.userInfo;
  }
};

using OptionalError = std::optional<Error>;

}  // namespace fnd
