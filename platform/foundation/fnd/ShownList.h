#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace fnd {

// What a kind of pop-up has on screen now, oldest first, so that one call can close them
// all. `Holder` says who owns them: a weak_ptr (the default) where the window or a backdrop
// keeps an item alive, a shared_ptr where the list itself is what keeps it alive until it is
// closed. Main thread only, as what it lists is.
template <class T, class Holder = std::weak_ptr<T>>
class ShownList {
  static constexpr bool kWeak = std::is_same_v<Holder, std::weak_ptr<T>>;
  static_assert(kWeak || std::is_same_v<Holder, std::shared_ptr<T>>, "holds T weakly or strongly");

 public:
  // Shown (again): it becomes the newest, listed once.
  void add(std::shared_ptr<T> item) {
    forget(item.get());
    items_.push_back(std::move(item));
  }

  // Closed by itself; gone items of a weak list go with it.
  void forget(const T* item) {
    std::erase_if(items_, [item](const Holder& entry) {
      auto shown = holding(entry);
      return !shown || shown.get() == item;
    });
  }

  // For a close-all: the list empties first, so what an item does as it closes (forgetting
  // itself, showing another) finds a list of the items shown after this call.
  std::vector<Holder> takeAll() { return std::exchange(items_, {}); }

  // Takes all, then hands each item still alive to `close`, oldest first.
  template <class Close>
  void closeAll(Close close) {
    for (const auto& entry : takeAll()) {
      if (std::shared_ptr<T> item = holding(entry)) close(*item);
    }
  }

  const std::vector<Holder>& items() const { return items_; }

 private:
  static std::shared_ptr<T> holding(const Holder& entry) {
    if constexpr (kWeak) {
      return entry.lock();
    } else {
      return entry;
    }
  }

  std::vector<Holder> items_;
};

}  // namespace fnd
