#pragma once
#include <memory>
#include <string>
#include <utility>

#include "net/Transport.h"

namespace net {

// The transport over the network: libcurl's multi interface, driven by one worker thread
// that every HTTP client of the process shares. HTTP and HTTPS only, redirects followed,
// certificates and host names checked, cookies kept in CookieStore::shared().
class CurlTransport final : public Transport {
 public:
  static std::shared_ptr<CurlTransport> shared();
  // A transport that trusts only the certificate authorities in the PEM file `caFile`, as it
  // is at each transfer, not the system's: a test's own https server is trusted by that
  // test's client and by no other.
  static std::shared_ptr<CurlTransport> trusting(std::string caFile);

  std::shared_ptr<Task> start(HttpRequest request, Handlers handlers) override;

 private:
  explicit CurlTransport(std::string caFile) : caFile_(std::move(caFile)) {}

  std::string caFile_;  // empty: the system's trust store
};

}  // namespace net
