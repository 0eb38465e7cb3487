#pragma once
#include <memory>

#include "net/Transport.h"

namespace net {

// The transport over the network: libcurl's multi interface, driven by one worker thread
// that every HTTP client of the process shares. HTTP and HTTPS only, redirects followed,
// certificates and host names checked, cookies kept in CookieStore::shared().
class CurlTransport final : public Transport {
 public:
  static std::shared_ptr<CurlTransport> shared();

  std::shared_ptr<Task> start(HttpRequest request, Handlers handlers) override;

 private:
  CurlTransport() = default;
};

}  // namespace net
