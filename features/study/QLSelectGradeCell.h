#pragma once
#include <memory>
#include <string>

#include "kit/SimCommonCell.h"

class QLLine;

// One grade of the grade picker: its title centred in the 290 × 50 row, in the app's blue
// when it is the grade shown.
class QLSelectGradeCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLSelectGradeCell";
  static constexpr double kRowWidth = 290;
  static constexpr double kRowHeight = 50;

  // Views take subviews only once owned, so rows are made here.
  static std::shared_ptr<QLSelectGradeCell> make();
  using SimCommonCell::SimCommonCell;

  const std::string& titleString() const { return titleString_; }
  void setTitleString(const std::string& title);
  bool isSelected() const { return isSelected_; }
  void setIsSelected(bool selected);

  const std::shared_ptr<QLLine>& bottomLineView() const { return bottomLineView_; }
  std::string className() const override { return "QLSelectGradeCell"; }

 private:
  void setupSubview();

  std::string titleString_;
  bool isSelected_ = false;
  std::shared_ptr<QLLine> bottomLineView_;
};
