#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class QLLine;
class QLMenuModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One row of the mine tab: icon, title and an arrow, with an inset line under it, or a
// full-width one under the last row.
class QLMineCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MineCell";

  // Views can take subviews only once they are owned, so cells are made here.
  static std::shared_ptr<QLMineCell> make(const std::string& reuseIdentifier = kReuseIdentifier);

  explicit QLMineCell(const std::string& reuseIdentifier);

  const std::shared_ptr<QLMenuModel>& menuModel() const { return menuModel_; }
  // A server row's icon loads from its URL, the app's own rows' from the bundle.
  void setMenuModel(std::shared_ptr<QLMenuModel> model);
  bool isBottom() const { return isBottom_; }
  void setIsBottom(bool bottom);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
  const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }
  const std::shared_ptr<QLLine>& bottomLine() const { return bottomLine_; }
  const std::shared_ptr<QLLine>& seperateLine() const { return seperateLine_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLMineCell"; }

 private:
  void setUpViews();

  std::shared_ptr<QLMenuModel> menuModel_;
  bool isBottom_ = false;
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::ImageView> arrow_;
  std::shared_ptr<QLLine> bottomLine_;
  std::shared_ptr<QLLine> seperateLine_;
};
