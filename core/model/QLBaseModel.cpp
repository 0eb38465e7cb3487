#include "core/model/QLBaseModel.h"

#include <nlohmann/json.hpp>

fnd::Json QLBaseModel::modelToDictionary() const { return toJson(); }

void QLBaseModel::mergeValuesForKeysFromModel(const QLBaseModel& other) {
  const auto& otherClass = other.modelClass();
  for (const auto& p : modelClass().properties()) {
    if (otherClass.property(p.name)) mergeValueForKey(p.name, other);
  }
}

void QLBaseModel::mergeValueForKey(const std::string& name, const QLBaseModel& other) {
  const auto* source = other.modelClass().property(name);
  const auto* target = modelClass().property(name);
  if (!source || !target || !source->hasValue(other)) return;
  if (mergeValueHook(name, other)) return;
  target->write(*this, source->read(other));
}

bool QLBaseModel::mergeValueHook(const std::string&, const QLBaseModel&) { return false; }
