#pragma once
#include <optional>
#include <string>

#include "core/model/QLBaseModel.h"

// The cloud storage's access token as the server hands it out, with where uploaded files
// are served and when the token stops working.
class QLUploadModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::string token() const { return token_.value_or(""); }
  void setToken(std::string v) { token_ = std::move(v); }
  // Scheme and host, no trailing "/".
  std::string domainName() const { return domainName_.value_or(""); }
  void setDomainName(std::string v) { domainName_ = std::move(v); }
  // Seconds since 1970 UTC.
  double expiredTimeStamp() const { return expiredTimeStamp_.value_or(0); }
  void setExpiredTimeStamp(double v) { expiredTimeStamp_ = v; }

 private:
  std::optional<std::string> token_;
  std::optional<std::string> domainName_;
  std::optional<double> expiredTimeStamp_;
};
