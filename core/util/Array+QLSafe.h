#pragma once
#include <memory>
#include <vector>

#include "fnd/Json.h"

// Appends `object` unless it is nil.
void ql_safeAddObject(fnd::Json& array, const fnd::Json& object);

template <class T>
void ql_safeAddObject(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object) {
  if (object) array.push_back(std::move(object));
}
