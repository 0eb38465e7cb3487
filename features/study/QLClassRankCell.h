#pragma once
#include <memory>
#include <string>

#include "kit/SimCommonCell.h"

class CircleHeadView;
class QLClassRankDetailModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One pupil of the class rank: the place (a medal for the first three, the number after
// them, nothing without a place), avatar, name, member badge, level and right rate; the own
// child's rate in blue, the others' in grey.
class QLClassRankCell : public SimCommonCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLClassRankCell";
  static constexpr double kRowHeight = 60;

  static std::shared_ptr<QLClassRankCell> make();
  using SimCommonCell::SimCommonCell;

  const std::shared_ptr<QLClassRankDetailModel>& classRankDetailModel() const { return classRankDetailModel_; }
  void setClassRankDetailModel(std::shared_ptr<QLClassRankDetailModel> model);

  const std::shared_ptr<CircleHeadView>& headImageView() const { return headImageView_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::ImageView>& vipImageView() const { return vipImageView_; }
  const std::shared_ptr<ui::ImageView>& levelImageView() const { return levelImageView_; }
  const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
  const std::shared_ptr<ui::Label>& rateLabel() const { return rateLabel_; }
  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::Label>& iconLabel() const { return iconLabel_; }

  std::string className() const override { return "QLClassRankCell"; }

 private:
  void setupSubview();
  void resetFrame();

  std::shared_ptr<QLClassRankDetailModel> classRankDetailModel_;
  std::shared_ptr<CircleHeadView> headImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::ImageView> vipImageView_;
  std::shared_ptr<ui::ImageView> levelImageView_;
  std::shared_ptr<ui::Label> levelLabel_;
  std::shared_ptr<ui::Label> rateLabel_;
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Label> iconLabel_;
};
