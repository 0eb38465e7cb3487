#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fnd/Clock.h"
#include "fnd/Error.h"
#include "fnd/Json.h"

namespace net {

class HttpClient;
class HttpTask;

// The requests a test sends through HttpClients, and what each delivered. A test that gives
// up waiting for one leaves nothing of it behind: each outcome is shared with its request's
// callbacks, so a late answer lands there and not in the ended test's stack, and whatever still
// runs when this goes is cancelled, so it neither reaches nor loads the next test. A test keeps
// it as the last of its members or locals, so that it goes before the servers it sent to.
class SentRequests {
 public:
  // What one request delivered, and on which thread.
  struct Outcome {
    bool done = false;
    bool onMainThread = false;
    fnd::Json object;
    fnd::OptionalError error;
    int calls = 0;
    // A download's progress reports: bytes received, bytes expected.
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  };

  SentRequests() = default;
  SentRequests(const SentRequests&) = delete;
  SentRequests& operator=(const SentRequests&) = delete;
  ~SentRequests();

  std::shared_ptr<Outcome> get(HttpClient& client, const std::string& url, const fnd::Json& parameters);
  std::shared_ptr<Outcome> post(HttpClient& client, const std::string& url, const fnd::Json& parameters);
  std::shared_ptr<Outcome> download(HttpClient& client, const std::string& url, const std::string& path);
  // The request sent last.
  HttpTask& last() const;
  // Cancels every request sent that has not finished (main thread).
  void cancelAll();

  // Runs the main loop until `outcome` is delivered or `limit` has passed: whether it was.
  // The caller asserts it, so that a test that waited in vain ends there.
  [[nodiscard]] static bool delivered(const Outcome& outcome, fnd::Seconds limit = fnd::Seconds(20));

 private:
  std::shared_ptr<Outcome> keep(std::shared_ptr<Outcome> outcome, std::shared_ptr<HttpTask> task);

  std::vector<std::shared_ptr<HttpTask>> tasks_;
};

}  // namespace net
