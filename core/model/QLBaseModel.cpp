/*
 * Implements the base model's serialization and merge. Merging walks this model's declared
 * properties and keeps the ones the other model's property list also names. It then copies each of
 * those that has a value, unless the subclass hook handles it.
 */
#include "core/model/QLBaseModel.h"

#include <nlohmann/json.hpp>

#include <set>

#include "core/util/Object+QLRuntimeUtil.h"

fnd::Json QLBaseModel::modelToDictionary() const { return toJson(); }

void QLBaseModel::mergeValuesForKeysFromModel(const QLBaseModel& other) {
  const std::set<std::string> otherNames = ql_propertyList(other);
  ql_enumrateClassProperty(modelClass(), [&](const std::string& name) {
    if (otherNames.contains(name)) mergeValueForKey(name, other);
  });
}

void QLBaseModel::mergeValueForKey(const std::string& name, const QLBaseModel& other) {
  const auto* source = other.modelClass().property(name);
  const auto* target = modelClass().property(name);
  // A property with no value in other is skipped, so a partial update leaves it untouched.
  if (!source || !target || !source->hasValue(other)) return;
  if (mergeValueHook(name, other)) return;
  target->write(*this, source->read(other));
}

bool QLBaseModel::mergeValueHook(const std::string&, const QLBaseModel&) { return false; }
