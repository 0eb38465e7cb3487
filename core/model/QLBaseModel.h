#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fnd/Json.h"
#include "modelmapper/Model.h"

// Base of the app's server models: one call from a reply's payload to models and back, and
// the merge of a partial model (a server update) into another.
//
// A subclass keeps its properties as std::optional members, declares them in a table
// (modelmapper::ModelTable) returned by `static const modelmapper::ModelClass& classInfo()`,
// and returns that table from modelClass().
class QLBaseModel : public modelmapper::Model {
 public:
  // A model of class M from a JSON object; nullptr when the value is not an object.
  template <class M>
  static std::shared_ptr<M> modelWithJson(const fnd::Json& json) {
    return modelmapper::modelFromJson<M>(json);
  }
  // One model of class M per object of the array (or JSON text of one), in order; anything
  // else gives an empty list.
  template <class M>
  static std::vector<std::shared_ptr<M>> arrayOfModelsFromDictionaries(const fnd::Json& array) {
    return modelmapper::modelsFromJson<M>(array);
  }

  // The model under its JSON keys.
  fnd::Json modelToDictionary() const;

  // Takes from `other` every property that both classes declare and that has a value in
  // `other`, so a partial reply leaves what it does not carry untouched.
  void mergeValuesForKeysFromModel(const QLBaseModel& other);
  void mergeValueForKey(const std::string& name, const QLBaseModel& other);

 protected:
  // Lets a subclass merge one property its own way; true when it did.
  virtual bool mergeValueHook(const std::string& name, const QLBaseModel& other);
};
