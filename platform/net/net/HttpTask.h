#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "fnd/Error.h"
#include "fnd/Json.h"
#include "net/HttpRequest.h"
#include "net/Transport.h"

namespace net {

// A request started by an HttpClient (always held by a shared_ptr). Its outcome is delivered
// once, on the main queue.
class HttpTask : public std::enable_shared_from_this<HttpTask> {
 public:
  explicit HttpTask(HttpRequest request) : request_(std::move(request)) {}

  const HttpRequest& request() const { return request_; }
  // True once the outcome has been delivered (main thread).
  bool isFinished() const { return finished_; }
  // Stops the request (main thread). Unless it has already finished, its failure runs with
  // kErrorCancelled on a later turn of the main queue, and nothing else is delivered.
  void cancel();

 private:
  friend class HttpClient;
  using Outcome = std::function<void(const fnd::Json& object, const fnd::OptionalError& error)>;

  // Runs the outcome on the main thread, once; a cancelled task reports the cancellation.
  void finish(const fnd::Json& object, fnd::OptionalError error);

  HttpRequest request_;
  Outcome outcome_;
  std::shared_ptr<Transport::Task> transportTask_;
  std::atomic<bool> cancelled_{false};
  bool finished_ = false;
};

}  // namespace net
