#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace fnd {

namespace detail {

// Outside the callback's lambda: clang 14 instantiates a discarded branch of a generic
// lambda made inside a template, where the branch does not depend on the lambda's own
// parameters. In a plain function template the branch is discarded as it should be.
template <class T, class F, class... Args>
void invokeTakingWhatFits(F& f, T& self, Args&&... args) {
  if constexpr (std::is_invocable_v<F&, T&, Args&&...>) {
    std::invoke(f, self, std::forward<Args>(args)...);
  } else {
    static_assert(std::is_invocable_v<F&, T&>, "weakCall: f takes neither the arguments nor none");
    std::invoke(f, self);
  }
}

}  // namespace detail

// A callback that must not keep its owner alive: it holds the owner weakly and does
// nothing once the owner is gone. `f` is a member function of T or a callable taking T&
// first. Arguments the callback is given are passed on when `f` takes them and dropped
// when it takes none, so `weakCall(self, &Overlay::handleTap)` fits a gesture's action.
// The callback returns nothing: a result from a dead owner would be made up.
template <class T, class F>
auto weakCall(const std::shared_ptr<T>& owner, F f) {
  return [weak = std::weak_ptr<T>(owner), f = std::move(f)]<class... Args>(Args&&... args) {
    auto self = weak.lock();
    if (!self) return;
    detail::invokeTakingWhatFits(f, *self, std::forward<Args>(args)...);
  };
}

// For an object already owned by a shared_ptr (called from its own methods with *this).
template <class T, class F>
  requires requires(T& t) { t.shared_from_this(); }
auto weakCall(T& owner, F f) {
  return weakCall(std::static_pointer_cast<T>(owner.shared_from_this()), std::move(f));
}

}  // namespace fnd
