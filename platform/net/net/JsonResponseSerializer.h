#pragma once
#include <set>
#include <string>

#include "fnd/Error.h"
#include "fnd/Json.h"
#include "net/HttpResponse.h"

namespace net {

// Checks a response and parses its JSON body.
class JsonResponseSerializer {
 public:
  JsonResponseSerializer();

  const std::set<std::string>& acceptableContentTypes() const { return contentTypes_; }
  void setAcceptableContentTypes(std::set<std::string> types) { contentTypes_ = std::move(types); }
  // Inclusive range of accepted status codes, 200 to 299 unless changed.
  long minimumStatusCode() const { return minStatus_; }
  long maximumStatusCode() const { return maxStatus_; }
  void setAcceptableStatusCodes(long minimum, long maximum);

  // A bad status or, when there is a body, a content type outside the accepted ones.
  fnd::OptionalError validate(const HttpResponse& response) const;
  // Validates, then parses: an empty (or blank) body gives null, anything but JSON an error.
  fnd::OptionalError parse(const HttpResponse& response, fnd::Json& object) const;

 private:
  std::set<std::string> contentTypes_;
  long minStatus_ = 200;
  long maxStatus_ = 299;
};

}  // namespace net
