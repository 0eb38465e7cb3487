#pragma once
#include <string>

#include "fnd/Clock.h"
#include "fnd/Json.h"
#include "net/HttpRequest.h"

namespace net {

// Turns parameters into requests: GET parameters as the query text, other methods' as a
// compact UTF-8 JSON body sent as "application/json".
class JsonRequestSerializer {
 public:
  fnd::Seconds timeoutInterval() const { return timeout_; }
  void setTimeoutInterval(fnd::Seconds timeout) { timeout_ = timeout; }
  // The longest reply kept in memory (see HttpRequest::maxBodyBytes).
  std::size_t maximumBodyBytes() const { return maxBodyBytes_; }
  void setMaximumBodyBytes(std::size_t bytes) { maxBodyBytes_ = bytes; }

  // `url` may already carry a query; GET parameters are appended to it with "&".
  HttpRequest requestWithMethod(const std::string& method, const std::string& url,
                                const fnd::Json& parameters) const;

  // The JSON text of a body. Anyone who signs a body signs this very text.
  static std::string bodyText(const fnd::Json& parameters);

 private:
  fnd::Seconds timeout_{60};
  std::size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
};

}  // namespace net
