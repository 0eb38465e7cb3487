#pragma once
#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>

namespace fnd {

// Values by key, held to a total cost: each value costs what its owner says (its decoded
// bytes, or 1 where only the count is limited). Past the limit the values stored or found
// least recently go first, so what is in use stays while what scrolled away goes; a value
// that alone costs more than the whole limit is not kept. Not synchronised: its owner calls
// it under its own lock.
template <class Key, class Value>
class LruCache {
 public:
  explicit LruCache(std::size_t costLimit) : costLimit_(costLimit) {}

  // The value of `key`, which becomes the most recently used; nullopt when absent.
  std::optional<Value> find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    uses_.splice(uses_.begin(), uses_, it->second);
    return it->second->value;
  }
  // Leaves the order of use as it is.
  bool contains(const Key& key) const { return index_.contains(key); }

  // Keeps `value` as the most recently used, in place of what `key` held (which goes even
  // when `value` is too costly to keep), then lets values go until the total is within the
  // limit again.
  void insert(Key key, Value value, std::size_t cost) {
    erase(key);
    if (cost > costLimit_) return;
    uses_.push_front(Entry{key, std::move(value), cost});
    index_.emplace(std::move(key), uses_.begin());
    totalCost_ += cost;
    evictPastLimit();
  }

  void erase(const Key& key) {
    if (auto it = index_.find(key); it != index_.end()) eraseAt(it);
  }
  template <class Predicate>
  void eraseIf(Predicate matches) {
    for (auto it = index_.begin(); it != index_.end();) {
      if (matches(std::as_const(it->first))) {
        it = eraseAt(it);
      } else {
        ++it;
      }
    }
  }
  void clear() {
    index_.clear();
    uses_.clear();
    totalCost_ = 0;
  }

  std::size_t size() const { return index_.size(); }
  std::size_t totalCost() const { return totalCost_; }
  std::size_t costLimit() const { return costLimit_; }
  // A lower limit lets values go at once.
  void setCostLimit(std::size_t limit) {
    costLimit_ = limit;
    evictPastLimit();
  }

 private:
  struct Entry {
    Key key;
    Value value;
    std::size_t cost = 0;
  };
  using Index = std::unordered_map<Key, typename std::list<Entry>::iterator>;

  typename Index::iterator eraseAt(typename Index::iterator it) {
    totalCost_ -= it->second->cost;
    uses_.erase(it->second);
    return index_.erase(it);
  }
  void evictPastLimit() {
    while (totalCost_ > costLimit_ && !uses_.empty()) eraseAt(index_.find(uses_.back().key));
  }

  // Most recently used first.
  std::list<Entry> uses_;
  Index index_;
  std::size_t totalCost_ = 0;
  std::size_t costLimit_;
};

}  // namespace fnd
