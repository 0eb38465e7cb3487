#pragma once
#include <memory>
#include <string>

#include "kit/SimCommonCell.h"

class QLClassReportDetailModel;
class QLLine;

// One knowledge point of the chosen letter under the class report's chart: its name at the
// left, the class's right rate as a whole percent at the right, hairlines above the first
// row and under every row.
class QLClassReportCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLClassReportCell";

  static std::shared_ptr<QLClassReportCell> make();
  using SimCommonCell::SimCommonCell;

  const std::shared_ptr<QLClassReportDetailModel>& classReportDetailModel() const { return classReportDetailModel_; }
  void setClassReportDetailModel(std::shared_ptr<QLClassReportDetailModel> model);
  bool isHeader() const { return isHeader_; }
  void setIsHeader(bool header);
  const std::shared_ptr<QLLine>& topLineView() const { return topLineView_; }
  const std::shared_ptr<QLLine>& bottomLineView() const { return bottomLineView_; }

  std::string className() const override { return "QLClassReportCell"; }

 private:
  void setupSubview();

  std::shared_ptr<QLClassReportDetailModel> classReportDetailModel_;
  bool isHeader_ = false;
  std::shared_ptr<QLLine> topLineView_;
  std::shared_ptr<QLLine> bottomLineView_;
};
