#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fnd/Json.h"
#include "modelmapper/ModelClass.h"

namespace modelmapper {

// Base of the models the mapper fills from JSON and writes back. A subclass keeps each
// mapped property as a std::optional (or a shared_ptr for a nested model), so a property
// that the JSON did not carry stays without a value, and names its table in modelClass().
class Model {
 public:
  virtual ~Model() = default;
  virtual const ModelClass& modelClass() const = 0;

  // The properties that have a value, under their JSON keys (scalars always).
  fnd::Json toJson() const;
  std::string toJsonText() const;
  // A new model of the same class with the same values (nested models are shared).
  std::shared_ptr<Model> copy() const { return modelClass().copy(*this); }
  // "<ClassName> " and the JSON, for debugging.
  std::string description() const;
  // The keyed archive: the class name and the values, readable by unarchive().
  fnd::Json archive() const;
  // True when the property `name` has a value; false for names the class does not declare.
  bool hasValue(std::string_view name) const;
};

// M must derive from Model and give its table as `static const ModelClass& classInfo()`.
template <class M>
std::shared_ptr<M> modelFromJson(const fnd::Json& dictionary) {
  return std::static_pointer_cast<M>(M::classInfo().modelFromJson(dictionary));
}

// The same from JSON text; nullptr when the text is not a JSON object.
std::shared_ptr<Model> modelFromJsonText(const ModelClass& modelClass, std::string_view text);
template <class M>
std::shared_ptr<M> modelFromJsonText(std::string_view text) {
  return std::static_pointer_cast<M>(modelFromJsonText(M::classInfo(), text));
}

// One model per element of a JSON array (or JSON text of one), in order; elements that are
// not objects or do not map are skipped. Anything but an array gives no models.
std::vector<std::shared_ptr<Model>> modelsFromJson(const ModelClass& modelClass,
                                                   const fnd::Json& array);
template <class M>
std::vector<std::shared_ptr<M>> modelsFromJson(const fnd::Json& array) {
  std::vector<std::shared_ptr<M>> out;
  for (auto& model : modelsFromJson(M::classInfo(), array)) {
    out.push_back(std::static_pointer_cast<M>(std::move(model)));
  }
  return out;
}

// The model of an archive made by archive(); nullptr when it holds another class.
std::shared_ptr<Model> unarchive(const ModelClass& modelClass, const fnd::Json& archive);
template <class M>
std::shared_ptr<M> unarchive(const fnd::Json& archive) {
  return std::static_pointer_cast<M>(unarchive(M::classInfo(), archive));
}

}  // namespace modelmapper
