#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

#include "fnd/Json.h"

namespace fnd {

struct Notification {
  std::string name;
  const void* object = nullptr;
  Json userInfo;
};

// Keeps an observer registered; the observer is removed when the last copy is dropped.
using ObserverToken = std::shared_ptr<void>;

// Delivers notifications synchronously, on the posting thread, to the observers registered
// for their name (and object, when an observer names one) in the order they were added.
// Any thread may post, add or drop tokens. An observer added while a notification is being
// delivered first hears the next one; an observer removed during delivery is not called
// after its removal. Dropping a token does not wait for a block already running on another
// thread, so a block that can run off the main thread should hold its owner weakly.
class NotificationCenter {
 public:
  NotificationCenter();
  ~NotificationCenter();
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  static NotificationCenter& defaultCenter();

  // `object` nullptr hears every sender; otherwise only posts with that same object.
  [[nodiscard]] ObserverToken addObserver(std::string name, const void* object,
                                          std::function<void(const Notification&)> block);
  void post(const std::string& name, const void* object = nullptr, const Json& userInfo = {});
  void post(const Notification& notification);

 private:
  struct State;
  // Shared with the tokens, so a token dropped after its centre is gone is harmless.
  std::shared_ptr<State> state_;
};

}  // namespace fnd
