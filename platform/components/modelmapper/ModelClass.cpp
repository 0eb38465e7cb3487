#include "modelmapper/ModelClass.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

#include "modelmapper/Model.h"

namespace modelmapper {
namespace {

// The order of std::string's compare; most keys differ in their first byte, decided here
// without a call.
int compareKeys(const std::string& a, const std::string& b) {
  if (!a.empty() && !b.empty() && a[0] != b[0]) {
    return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
  }
  return a.compare(b);
}

}  // namespace

ModelClass::ModelClass(std::string name, Factory make, Copier copy,
                       std::vector<Property> properties, Transform transform)
    : name_(std::move(name)),
      make_(std::move(make)),
      copy_(std::move(copy)),
      properties_(std::move(properties)),
      transform_(std::move(transform)) {
  byKey_.resize(properties_.size());
  std::iota(byKey_.begin(), byKey_.end(), std::size_t{0});
  std::stable_sort(byKey_.begin(), byKey_.end(), [this](std::size_t a, std::size_t b) {
    return properties_[a].key < properties_[b].key;
  });
}

const Property* ModelClass::property(std::string_view name) const {
  for (const auto& p : properties_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::shared_ptr<Model> ModelClass::modelFromJson(const fnd::Json& dictionary) const {
  if (!dictionary.is_object()) return nullptr;
  auto model = make_();
  const auto& object = dictionary.get_ref<const fnd::Json::object_t&>();
  if (object.size() > 2 * properties_.size()) {
    // A big object of which the class takes little: a lookup per property reads less.
    for (const auto& p : properties_) {
      auto it = object.find(p.key);
      if (it != object.end()) p.write(*model, it->second);
    }
  } else {
    // Both in key order (the object's comparator is the string's own <).
    auto entry = object.begin();
    for (std::size_t index : byKey_) {
      const Property& p = properties_[index];
      int order = 1;
      while (entry != object.end() && (order = compareKeys(entry->first, p.key)) < 0) ++entry;
      if (entry == object.end()) break;
      if (order == 0) p.write(*model, entry->second);
    }
  }
  if (transform_ && !transform_(*model, dictionary)) return nullptr;
  return model;
}

}  // namespace modelmapper
