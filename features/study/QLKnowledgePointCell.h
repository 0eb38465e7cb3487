#pragma once
#include <memory>
#include <string>

#include "kit/SimCommonCell.h"

class QLKnowledgePointModel;
class QLLine;

// One knowledge point of the chapter list: its name at the left, the class's right rate at
// the right, and an inset line under it except under a chapter's last row, which the
// chapter's footer line closes.
class QLKnowledgePointCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLKnowledgePointCell";

  static std::shared_ptr<QLKnowledgePointCell> make();
  using SimCommonCell::SimCommonCell;

  const std::shared_ptr<QLKnowledgePointModel>& knowledgePointModel() const { return knowledgePointModel_; }
  void setKnowledgePointModel(std::shared_ptr<QLKnowledgePointModel> model);
  bool isFooter() const { return isFooter_; }
  void setIsFooter(bool footer);
  const std::shared_ptr<QLLine>& lineView() const { return lineView_; }

  std::string className() const override { return "QLKnowledgePointCell"; }

 private:
  void setupSubview();

  std::shared_ptr<QLKnowledgePointModel> knowledgePointModel_;
  bool isFooter_ = false;
  std::shared_ptr<QLLine> lineView_;
};
