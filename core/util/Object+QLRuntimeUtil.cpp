/*
 * Collects a model's property names by walking its ModelClass's property list; ql_propertyList
 * gathers into a set whatever ql_enumrateClassProperty reports.
 */
#include "core/util/Object+QLRuntimeUtil.h"

#include "modelmapper/Model.h"

std::set<std::string> ql_propertyList(const modelmapper::Model& object) {
  // A set, so the names come back sorted and a repeated name appears once.
  std::set<std::string> names;
  ql_enumrateClassProperty(object.modelClass(), [&names](const std::string& name) { names.insert(name); });
  return names;
}

void ql_enumrateClassProperty(const modelmapper::ModelClass& modelClass,
                              const std::function<void(const std::string& name)>& block) {
  for (const auto& property : modelClass.properties()) block(property.name);
}
