#pragma once
#include <atomic>
#include <memory>
#include <utility>

#include "net/Transport.h"

namespace qltest {

// The app's transport over the network, counting the exchanges whose completion has not yet
// run: a session ends only once every reply the app waits for has been handed on to it (the
// request layer's records of what is on its way, a configuration fetch counted as pending), so
// none of them lands in the next test's app.
class RepliesOnTheirWay : public net::Transport {
 public:
  explicit RepliesOnTheirWay(std::shared_ptr<net::Transport> network) : network_(std::move(network)) {}

  std::shared_ptr<Task> start(net::HttpRequest request, Handlers handlers) override {
    ++*waiting_;
    handlers.completion = [waiting = waiting_, completion = std::move(handlers.completion)](
                              net::HttpResponse response, fnd::OptionalError error) {
      completion(std::move(response), std::move(error));
      --*waiting;
    };
    return network_->start(std::move(request), std::move(handlers));
  }

  int waiting() const { return waiting_->load(); }

 private:
  std::shared_ptr<net::Transport> network_;
  // Shared with the completions, which may run after the transport has gone.
  std::shared_ptr<std::atomic<int>> waiting_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace qltest
