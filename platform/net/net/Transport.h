#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "fnd/Error.h"
#include "net/HttpRequest.h"
#include "net/HttpResponse.h"

namespace net {

// Moves requests over the wire. The HTTP client sits on it; the real one is CurlTransport,
// unit tests use FakeTransport (net-testing/).
class Transport {
 public:
  // A started exchange.
  class Task {
   public:
    virtual ~Task() = default;
    // Stops the exchange; its completion then reports kErrorCancelled unless it already ran.
    virtual void cancel() = 0;
  };

  struct Handlers {
    // Bytes of the body received so far and the announced length (-1 when unknown). May be
    // called on any thread; may be empty.
    std::function<void(std::int64_t received, std::int64_t expected)> progress;
    // Runs exactly once, on any thread: the response, or an error when no complete response
    // arrived (the response then holds what was known).
    std::function<void(HttpResponse response, fnd::OptionalError error)> completion;
  };

  virtual ~Transport() = default;
  virtual std::shared_ptr<Task> start(HttpRequest request, Handlers handlers) = 0;
};

// The process's transport over the network (CurlTransport), made on first use.
std::shared_ptr<Transport> defaultTransport();

}  // namespace net
