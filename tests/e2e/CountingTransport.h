#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fnd/Url.h"
#include "net/Transport.h"

namespace qltest {

// The app's transport over the network, counting per path the requests it started and the
// replies it has handed on, so a test waits past every slow reply on that condition. It can
// hold replies as a slow server would, for as long as the test says rather than for a stretch
// of real time, and it notes in what order replies and a moment of the test (his sign-in) came.
class CountingTransport : public net::Transport {
 public:
  explicit CountingTransport(std::shared_ptr<net::Transport> network) : network_(std::move(network)) {}

  std::shared_ptr<Task> start(net::HttpRequest request, Handlers handlers) override {
    const auto url = fnd::Url::parse(request.url);
    const std::string path = url ? url->path() : request.url;
    std::string token;
    if (url) {
      for (const auto& [name, value] : url->queryItems()) {
        if (name == "token" && value) token = *value;
      }
    }
    counts_->started(path);
    auto exchange = log_->started(path, token);
    // After the app's own completion: a small reply is then already on the main queue.
    handlers.completion = [counts = counts_, log = log_, exchange, path, completion = std::move(handlers.completion)](
                              net::HttpResponse response, fnd::OptionalError error) {
      log->arrived(exchange, [counts, path, completion, response = std::move(response),
                              error = std::move(error)]() mutable {
        completion(std::move(response), std::move(error));
        counts->answered(path);
      });
    };
    return network_->start(std::move(request), std::move(handlers));
  }

  bool everyReplyIn() const { return counts_->everyReplyIn(""); }
  bool everyReplyIn(const std::string& path) const { return counts_->everyReplyIn(path); }

  // The replies to requests on `paths` started from now on wait for releaseHeld().
  void holdReplies(const std::vector<std::string>& paths) { log_->hold(paths); }
  // Requests started from now on are answered as they come; those held stay held.
  void stopHolding() { log_->hold({}); }
  // Hands on the held replies to requests that carried `token` (every held reply, and nothing
  // held from then on, when none is given): those that have come at once, the others as they come.
  void releaseHeld(const std::optional<std::string>& token = std::nullopt) { log_->release(token); }
  // Whether every held reply to a request that carried `token` has been handed on.
  bool everyHeldReplyHandedOn(const std::string& token) const { return log_->everyHeldReplyHandedOn(token); }
  // Notes the moment his sign-in is done.
  void markSignIn() { log_->mark(); }
  // The held replies to requests that carried `token`: how many, and how many of them were
  // handed on after the mark.
  std::pair<int, int> heldRepliesOf(const std::string& token) const { return log_->heldRepliesOf(token); }

 private:
  class Counts {
   public:
    void started(const std::string& path) {
      std::lock_guard lock(mutex_);
      ++started_[path];
    }
    void answered(const std::string& path) {
      std::lock_guard lock(mutex_);
      ++answered_[path];
    }
    // "" for every path.
    bool everyReplyIn(const std::string& path) const {
      std::lock_guard lock(mutex_);
      for (const auto& [started, count] : started_) {
        if (!path.empty() && started != path) continue;
        auto answered = answered_.find(started);
        if (answered == answered_.end() || answered->second < count) return false;
      }
      return true;
    }

   private:
    mutable std::mutex mutex_;
    std::map<std::string, int> started_;
    std::map<std::string, int> answered_;
  };

  // Which replies are held, and the order in which replies were handed on and the mark made.
  class Log {
   public:
    struct Exchange {
      std::string token;
      bool held = false;
      bool released = false;
      std::function<void()> handOn;  // a held reply that has come
      std::optional<int> handedOnAt;
    };
    std::shared_ptr<Exchange> started(const std::string& path, const std::string& token) {
      std::lock_guard lock(mutex_);
      auto exchange = std::make_shared<Exchange>();
      exchange->token = token;
      exchange->held = std::find(holding_.begin(), holding_.end(), path) != holding_.end();
      exchanges_.push_back(exchange);
      return exchange;
    }
    void arrived(const std::shared_ptr<Exchange>& exchange, std::function<void()> handOn) {
      {
        std::lock_guard lock(mutex_);
        if (exchange->held && !exchange->released) {
          exchange->handOn = std::move(handOn);
          return;
        }
        exchange->handedOnAt = ++moment_;
      }
      handOn();
    }
    void hold(std::vector<std::string> paths) {
      std::lock_guard lock(mutex_);
      holding_ = std::move(paths);
    }
    void release(const std::optional<std::string>& token) {
      std::vector<std::function<void()>> waiting;
      {
        std::lock_guard lock(mutex_);
        if (!token) holding_.clear();
        for (const auto& exchange : exchanges_) {
          if (token && exchange->token != *token) continue;
          exchange->released = true;
          if (!exchange->handOn) continue;
          exchange->handedOnAt = ++moment_;
          waiting.push_back(std::move(exchange->handOn));
          exchange->handOn = nullptr;
        }
      }
      // Off the main thread, as the network hands replies on: a small one is then on the
      // main queue when this returns.
      std::thread([&waiting] {
        for (auto& handOn : waiting) handOn();
      }).join();
    }
    void mark() {
      std::lock_guard lock(mutex_);
      mark_ = ++moment_;
    }
    bool everyHeldReplyHandedOn(const std::string& token) const {
      std::lock_guard lock(mutex_);
      return std::all_of(exchanges_.begin(), exchanges_.end(), [&](const auto& exchange) {
        return !exchange->held || exchange->token != token || exchange->handedOnAt;
      });
    }
    std::pair<int, int> heldRepliesOf(const std::string& token) const {
      std::lock_guard lock(mutex_);
      std::pair<int, int> found{0, 0};
      for (const auto& exchange : exchanges_) {
        if (!exchange->held || exchange->token != token) continue;
        ++found.first;
        if (mark_ && exchange->handedOnAt && *exchange->handedOnAt > *mark_) ++found.second;
      }
      return found;
    }

   private:
    mutable std::mutex mutex_;
    std::vector<std::string> holding_;
    std::vector<std::shared_ptr<Exchange>> exchanges_;
    int moment_ = 0;
    std::optional<int> mark_;
  };

  std::shared_ptr<net::Transport> network_;
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

}  // namespace qltest
