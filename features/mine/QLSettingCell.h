#pragma once
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class CircleHeadView;
class QLLine;
namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One row of the settings screen: a title on the left and, on the right, the parent's round
// avatar (type 0), a value (type 1) or an arrow (type 2). Under it an inset line, or a
// full-width one; a full-width line may also close the top of a group.
class QLSettingCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SettingCell";
  static constexpr long kCellTypeHead = 0;
  static constexpr long kCellTypeContent = 1;
  static constexpr long kCellTypeArrow = 2;

  // Views can take subviews only once they are owned, so cells are made here.
  static std::shared_ptr<QLSettingCell> make(const std::string& reuseIdentifier = kReuseIdentifier);

  explicit QLSettingCell(const std::string& reuseIdentifier);

  long cellType() const { return cellType_; }
  // Another type than the three keeps what shows.
  void setCellType(long type);
  void setTitle(const std::string& title);
  void setContent(const std::string& content);
  // The avatar at that address, the default head until it has arrived.
  void setHeadPhoto(const std::string& url);
  // A picture shown at once, replacing any load still running.
  void setHeadImage(std::shared_ptr<gfx::Image> image);
  void setIsShowSeperateLine(bool show);
  // The full-width line at the bottom instead of the inset one.
  void setIsSeperateBottomLine(bool full);

  const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
  const std::shared_ptr<ui::Label>& contentLab() const { return contentLab_; }
  const std::shared_ptr<CircleHeadView>& headImageView() const { return headImageView_; }
  const std::shared_ptr<ui::ImageView>& arrowImageView() const { return arrowImageView_; }
  const std::shared_ptr<QLLine>& bottomLine() const { return bottomLine_; }
  const std::shared_ptr<QLLine>& seperateLine() const { return seperateLine_; }
  const std::shared_ptr<QLLine>& seperateBottomLine() const { return seperateBottomLine_; }

  void layoutSubviews() override;
  std::string className() const override { return "QLSettingCell"; }

 private:
  void setUpViews();

  long cellType_ = kCellTypeHead;
  std::shared_ptr<ui::Label> titleLab_;
  std::shared_ptr<CircleHeadView> headImageView_;
  std::shared_ptr<ui::Label> contentLab_;
  std::shared_ptr<ui::ImageView> arrowImageView_;
  std::shared_ptr<QLLine> bottomLine_;
  std::shared_ptr<QLLine> seperateLine_;
  std::shared_ptr<QLLine> seperateBottomLine_;
};
