#pragma once
#include <map>
#include <memory>
#include <optional>

namespace ui {
class View;
}  // namespace ui

// Values attached to views from outside their class, living as long as the view. Keyed by
// the view's ownership, so a new view at a dead one's address never sees its values; the
// entries of dead views go the next time a value is attached. Main thread only.
template <class T>
class ViewAttachment {
 public:
  T* find(const ui::View& view) {
    auto it = entries_.find(key(view));
    return it == entries_.end() ? nullptr : &it->second;
  }
  T& operator[](const ui::View& view) {
    std::erase_if(entries_, [](const auto& entry) { return entry.first.expired(); });
    return entries_[key(view)];
  }

 private:
  using Key = std::weak_ptr<const ui::View>;
  static Key key(const ui::View& view);
  std::map<Key, T, std::owner_less<Key>> entries_;
};

#include "ui/View.h"

template <class T>
typename ViewAttachment<T>::Key ViewAttachment<T>::key(const ui::View& view) {
  return std::static_pointer_cast<const ui::View>(view.shared_from_this());
}
