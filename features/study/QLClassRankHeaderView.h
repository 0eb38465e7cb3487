#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

class CircleHeadView;
class QLClassRankSelfModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The class rank's header: a card with the own child's avatar, name, member badge, level,
// place, right rate and questions done; a grey band; and the "班群排名" title of the list,
// shown only while there is a list (142 points high with it, 100 without).
class QLClassRankHeaderView : public ui::View {
 public:
  static constexpr double kCardHeight = 88;
  static constexpr double kHeightWithSection = 142;
  static constexpr double kHeightWithoutSection = 100;

  static std::shared_ptr<QLClassRankHeaderView> init();
  using ui::View::View;

  const std::shared_ptr<QLClassRankSelfModel>& rankModel() const { return rankModel_; }
  void setRankModel(std::shared_ptr<QLClassRankSelfModel> model);
  bool displaySection() const { return displaySection_; }
  void setDisplaySection(bool show);

  const std::shared_ptr<CircleHeadView>& headImageView() const { return headImageView_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::ImageView>& vipImageView() const { return vipImageView_; }
  const std::shared_ptr<ui::Label>& rankLabel() const { return rankLabel_; }
  const std::shared_ptr<ui::ImageView>& levelImageView() const { return levelImageView_; }
  const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
  const std::shared_ptr<ui::Label>& rateLabel() const { return rateLabel_; }
  const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
  const std::shared_ptr<ui::View>& sectionHeaderView() const { return sectionHeaderView_; }

  std::string className() const override { return "QLClassRankHeaderView"; }

 private:
  void initSubview();
  void initPaddingView();
  void initSectionHeaderView();
  void resetFrame();

  std::shared_ptr<QLClassRankSelfModel> rankModel_;
  bool displaySection_ = false;
  std::shared_ptr<CircleHeadView> headImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::ImageView> vipImageView_;
  std::shared_ptr<ui::Label> rankLabel_;
  std::shared_ptr<ui::ImageView> levelImageView_;
  std::shared_ptr<ui::Label> levelLabel_;
  std::shared_ptr<ui::Label> rateLabel_;
  std::shared_ptr<ui::Label> detailLabel_;
  std::shared_ptr<ui::View> sectionHeaderView_;
};
