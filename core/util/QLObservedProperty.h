#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A property that others watch: a subscriber hears the current value at once and every
// value set after, until the object it named goes away (no unsubscribing to forget). Values
// are delivered in the order set, on the thread that sets them. Main thread.
template <class T>
class QLObservedProperty {
 public:
  using Observer = std::function<void(const T& value)>;

  explicit QLObservedProperty(T initial = T{}) : value_(std::move(initial)) {}

  const T& value() const { return value_; }
  void setValue(T value) {
    value_ = std::move(value);
    // A subscriber may subscribe others while it hears: only those here now hear this value.
    const auto subscribers = subscribers_;
    std::erase_if(subscribers_, [](const Subscriber& s) { return s.owner.expired(); });
    for (const Subscriber& s : subscribers) {
      if (!s.owner.expired()) s.observer(value_);
    }
  }

  // `observer` runs with the current value before this returns, then with each new one
  // while `owner` lives.
  void subscribe(std::weak_ptr<const void> owner, Observer observer) {
    observer(value_);
    subscribers_.push_back({std::move(owner), std::move(observer)});
  }

 private:
  struct Subscriber {
    std::weak_ptr<const void> owner;
    Observer observer;
  };
  T value_;
  std::vector<Subscriber> subscribers_;
};
