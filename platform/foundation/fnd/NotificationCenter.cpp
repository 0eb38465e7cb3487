#include "fnd/NotificationCenter.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace fnd {

namespace {

struct Observer {
  std::string name;
  const void* object;
  std::function<void(const Notification&)> block;
  std::atomic<bool> removed{false};
};

}  // namespace

struct NotificationCenter::State {
  std::mutex mutex;
  std::vector<std::shared_ptr<Observer>> observers;

  void remove(const std::shared_ptr<Observer>& observer) {
    observer->removed.store(true);
    std::lock_guard lock(mutex);
    std::erase(observers, observer);
  }
};

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
  // Never destroyed: tokens held by other singletons may be dropped during exit.
  static auto* center = new NotificationCenter();
  return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name, const void* object,
                                              std::function<void(const Notification&)> block) {
  auto observer = std::make_shared<Observer>();
  observer->name = std::move(name);
  observer->object = object;
  observer->block = std::move(block);
  {
    std::lock_guard lock(state_->mutex);
    state_->observers.push_back(observer);
  }
  // The token's deleter unregisters the observer; a centre already gone needs nothing.
  Observer* raw = observer.get();
  return ObserverToken(raw, [weakState = std::weak_ptr<State>(state_),
                             observer = std::move(observer)](void*) {
    if (auto state = weakState.lock()) {
      state->remove(observer);
    } else {
      observer->removed.store(true);
    }
  });
}

void NotificationCenter::post(const std::string& name, const void* object, const Json& userInfo) {
  post(Notification{name, object, userInfo});
}

void NotificationCenter::post(const Notification& notification) {
  // Blocks run outside the lock so they may post, add or remove observers themselves; the
  // snapshot keeps each block alive while it runs even if its token goes meanwhile.
  std::vector<std::shared_ptr<Observer>> matching;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& observer : state_->observers) {
      if (observer->name == notification.name &&
          (observer->object == nullptr || observer->object == notification.object)) {
        matching.push_back(observer);
      }
    }
  }
  for (const auto& observer : matching) {
    if (!observer->removed.load() && observer->block) observer->block(notification);
  }
}

}  // namespace fnd
