#include "modelmapper/ModelClass.h"

#include <nlohmann/json.hpp>

#include "modelmapper/Model.h"

namespace modelmapper {

ModelClass::ModelClass(std::string name, Factory make, Copier copy,
                       std::vector<Property> properties, Transform transform)
    : name_(std::move(name)),
      make_(std::move(make)),
      copy_(std::move(copy)),
      properties_(std::move(properties)),
      transform_(std::move(transform)) {}

const Property* ModelClass::property(std::string_view name) const {
  for (const auto& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::shared_ptr<Model> ModelClass::modelFromJson(const fnd::Json& dictionary) const {
  if (!dictionary.is_object()) return nullptr;
  auto model = make_();
  for (const auto& p : properties_) {
    auto it = dictionary.find(p.key);
    if (it != dictionary.end()) p.write(*model, *it);
  }
  if (transform_ && !transform_(*model, dictionary)) return nullptr;
  return model;
}

}  // namespace modelmapper
