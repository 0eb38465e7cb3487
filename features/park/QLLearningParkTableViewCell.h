#pragma once
#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

class QLLearningParkMenuModel;
class QLLine;

// A product of the learning park as a card: its picture on the left behind a line, then
// the title, the description, how many bought it and a badge (grey text once bought, a blue
// pill while on offer).
class QLLearningParkTableViewCell : public ui::TableViewCell {
 public:
  QLLearningParkTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

  const std::shared_ptr<QLLearningParkMenuModel>& menuModel() const { return menuModel_; }
  void setMenuModel(std::shared_ptr<QLLearningParkMenuModel> model);

  // The card's views, made on first use.
  const std::shared_ptr<ui::View>& menuContentView();
  const std::shared_ptr<ui::ImageView>& menuImageView();
  const std::shared_ptr<QLLine>& seperateLine();
  const std::shared_ptr<ui::Label>& menuTitleLab();
  const std::shared_ptr<ui::Label>& menuSubTitleLab();
  const std::shared_ptr<ui::Label>& purchaseCountLab();
  const std::shared_ptr<ui::Label>& menuInfoLab();

  void layoutSubviews() override;
  std::string className() const override { return "QLLearningParkTableViewCell"; }

 private:
  void setupLearningParkTableViewCell();

  std::shared_ptr<QLLearningParkMenuModel> menuModel_;
  std::shared_ptr<ui::View> menuContentView_;
  std::shared_ptr<ui::ImageView> menuImageView_;
  std::shared_ptr<QLLine> seperateLine_;
  std::shared_ptr<ui::Label> menuTitleLab_;
  std::shared_ptr<ui::Label> menuSubTitleLab_;
  std::shared_ptr<ui::Label> purchaseCountLab_;
  std::shared_ptr<ui::Label> menuInfoLab_;
};
