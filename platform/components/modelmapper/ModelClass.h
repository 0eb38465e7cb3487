#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fnd/Json.h"

namespace modelmapper {

class Model;

// One mapped property of a model class: its name, its key in JSON and how its value moves.
struct Property {
  std::string name;
  std::string key;
  // Numbers and flags: written out as 0 / false when never set, like the phone's scalars.
  bool scalar = false;
  std::function<bool(const Model&)> hasValue;
  // The value as JSON; null when there is none (a scalar never set reads 0 / false).
  std::function<fnd::Json(const Model&)> read;
  // Takes the value from JSON; false, leaving the property as it was, when it does not convert.
  std::function<bool(Model&, const fnd::Json&)> write;
};

// The table of a model class: how to make one, which properties it declares itself and the
// hook that runs after mapping. Built once per class with ModelTable.
class ModelClass {
 public:
  using Factory = std::function<std::shared_ptr<Model>()>;
  using Copier = std::function<std::shared_ptr<Model>(const Model&)>;
  using Transform = std::function<bool(Model&, const fnd::Json& dictionary)>;

  ModelClass(std::string name, Factory make, Copier copy, std::vector<Property> properties,
             Transform transform);

  const std::string& name() const { return name_; }
  const std::vector<Property>& properties() const { return properties_; }
  // The property of that name; nullptr when the class does not declare it.
  const Property* property(std::string_view name) const;

  // A model of this class from a JSON object: every declared key found is mapped, then the
  // transform runs. nullptr when `dictionary` is not an object or the transform refuses it.
  // Properties are filled in the order of their keys; each writes only its own member.
  std::shared_ptr<Model> modelFromJson(const fnd::Json& dictionary) const;
  std::shared_ptr<Model> copy(const Model& model) const { return copy_(model); }

 private:
  std::string name_;
  Factory make_;
  Copier copy_;
  std::vector<Property> properties_;
  // Positions in properties_, in the order of their keys: a JSON object keeps its keys sorted,
  // so one walk over both finds every key without a lookup per property.
  std::vector<std::size_t> byKey_;
  Transform transform_;
};

}  // namespace modelmapper
