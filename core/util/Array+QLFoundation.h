#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// Folds the elements in order, the first being the start value; nothing for an empty array.
template <class T>
std::optional<T> reduce(const std::vector<T>& array, const std::type_identity_t<std::function<T(const T&, const T&)>>& block) {
  if (array.empty()) return std::nullopt;
  T value = array.front();
  for (std::size_t i = 1; i < array.size(); ++i) value = block(value, array[i]);
  return value;
}

// The first element the block accepts.
template <class T>
std::optional<T> match(const std::vector<T>& array,
                       const std::type_identity_t<std::function<bool(const T&, std::size_t)>>& block) {
  for (std::size_t i = 0; i < array.size(); ++i)
    if (block(array[i], i)) return array[i];
  return std::nullopt;
}

// The elements the block accepts, in order.
template <class T>
std::vector<T> filter(const std::vector<T>& array, const std::type_identity_t<std::function<bool(const T&)>>& block) {
  std::vector<T> kept;
  for (const T& element : array)
    if (block(element)) kept.push_back(element);
  return kept;
}
