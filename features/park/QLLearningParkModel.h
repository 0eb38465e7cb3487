/*
 * Holds the learning park's reply as two optional lists filled through classInfo. The getters turn
 * an absent list into an empty vector, so callers can iterate without checking. Each getter
 * returns a copy of the vector, while the element models stay shared.
 */
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/model/QLBaseModel.h"
#include "features/park/QLLearningParkAdModel.h"
#include "features/park/QLLearningParkMenuModel.h"

// What "/parent/learning-center/index" answers: the carousel's banners and the product rows.
class QLLearningParkModel : public QLBaseModel {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  std::vector<std::shared_ptr<QLLearningParkAdModel>> banner() const { return banner_.value_or(decltype(banner_)::value_type{}); }
  std::vector<std::shared_ptr<QLLearningParkMenuModel>> productList() const {
    return productList_.value_or(decltype(productList_)::value_type{});
  }

 private:
  std::optional<std::vector<std::shared_ptr<QLLearningParkAdModel>>> banner_;
  std::optional<std::vector<std::shared_ptr<QLLearningParkMenuModel>>> productList_;
};
