#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/study/QLClassRankDetailModel.h"
#include "features/study/QLClassRankSelfModel.h"
#include "modelmapper/Model.h"
#include "modelmapper/ModelClass.h"

// The class rank of one knowledge point: the own child's card, the pupils in rank order and
// the class's size.
class QLClassRankModel : public modelmapper::Model {
 public:
  static const modelmapper::ModelClass& classInfo();
  const modelmapper::ModelClass& modelClass() const override { return classInfo(); }

  // Null when the child has no entry.
  const std::shared_ptr<QLClassRankSelfModel>& studentSelf() const { return studentSelf_; }
  const std::vector<std::shared_ptr<QLClassRankDetailModel>>& list() const;
  std::int64_t studentNum() const { return studentNum_.value_or(0); }

 private:
  std::shared_ptr<QLClassRankSelfModel> studentSelf_;
  std::optional<std::vector<std::shared_ptr<QLClassRankDetailModel>>> list_;
  std::optional<std::int64_t> studentNum_;
};
