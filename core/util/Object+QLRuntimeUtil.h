#pragma once
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "core/util/QLMethodTable.h"

namespace modelmapper {
class Model;
class ModelClass;
}  // namespace modelmapper

// The names of the properties the object's own class declares; inherited ones are not
// among them. The model mapper's table stands for the class's property list.
std::set<std::string> ql_propertyList(const modelmapper::Model& object);

// Calls `block` with the name of every property `modelClass` declares, in declaration order.
void ql_enumrateClassProperty(const modelmapper::ModelClass& modelClass,
                              const std::function<void(const std::string& name)>& block);

// Exchanges the implementations of the two instance methods of the table's class that the
// selectors name. The lookup includes inherited methods, so a method found in a superclass
// is exchanged there, for every class that inherits it. False, changing nothing, when the
// class answers either selector with no method.
template <class Receiver, class... Args>
bool ql_exchangeIMP(QLMethodTable<Receiver, Args...>& table, const std::string& selector,
                    const std::string& newSelector) {
  auto* original = table.method(selector);
  auto* replacement = table.method(newSelector);
  if (!original || !replacement) return false;
  std::swap(*original, *replacement);
  return true;
}
