#pragma once
#include <optional>

#include "core/model/QLBaseModel.h"

// The app configuration the server hands out; its one switch today shows the learning-park
// tab.
class QLConfigModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // False when the server leaves the key out.
  bool isDisplayLearningCenter() const { return isDisplayLearningCenter_.value_or(false); }
  void setIsDisplayLearningCenter(bool v) { isDisplayLearningCenter_ = v; }

 private:
  std::optional<bool> isDisplayLearningCenter_;
};
