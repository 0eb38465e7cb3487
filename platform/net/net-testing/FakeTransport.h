#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/Transport.h"

namespace net {

// A transport for unit tests: it sends nothing, keeps every request, and lets the test
// answer each one from the main thread.
class FakeTransport final : public Transport {
 public:
  // One request and the means to answer it.
  class Exchange final : public Task {
   public:
    Exchange(HttpRequest request, Handlers handlers)
        : request_(std::move(request)), handlers_(std::move(handlers)) {}

    const HttpRequest& request() const { return request_; }
    const std::string& method() const { return request_.method; }
    const std::string& url() const { return request_.url; }
    const std::string& body() const { return request_.body; }
    std::string header(const std::string& name) const { return request_.header(name); }

    bool isCancelled() const { return cancelled_; }
    // Answered or failed (a cancelled exchange reports its cancellation and is answered).
    bool isAnswered() const { return answered_; }

    // Reports body progress, as the network would while bytes arrive.
    void progress(std::int64_t received, std::int64_t expected);
    // Answers with a complete response. For a download the body goes to a temporary file
    // beside the requested path, as the real transport streams it.
    void respond(long statusCode, const std::string& contentType, const std::string& body,
                 HttpHeaders headers = {});
    // Fails as the network would (no connection, time-out...).
    void fail(const fnd::Error& error);

    void cancel() override;

   private:
    HttpRequest request_;
    Handlers handlers_;
    bool cancelled_ = false;
    bool answered_ = false;
  };

  // Fails what is still pending (see failPending()).
  ~FakeTransport() override;

  std::shared_ptr<Task> start(HttpRequest request, Handlers handlers) override;

  const std::vector<std::shared_ptr<Exchange>>& exchanges() const { return exchanges_; }
  // The latest request; fails the test's expectations loudly (throws) when there is none.
  Exchange& last();
  // Requests not yet answered, oldest first.
  std::vector<std::shared_ptr<Exchange>> pending() const;
  // Fails every pending request as cancelled. An exchange holds its client's task and the
  // task holds the exchange, so one left unanswered would keep both alive for ever.
  void failPending();

 private:
  std::vector<std::shared_ptr<Exchange>> exchanges_;
};

}  // namespace net
