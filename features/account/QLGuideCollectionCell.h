#pragma once
#include <functional>
#include <memory>
#include <string>

#include "features/account/QLGuideItem.h"
#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class QLLineSpacingLabel;

// One page of the first-run guide: picture, title, subtitle and, on the last page, the
// start button. Frames are worked out once, from the width the cell is made with.
class QLGuideCollectionCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "QLGuideCollectionViewCellIdentifier";
  // Room for the subtitle's two lines whatever the font.
  static constexpr double kSubTitleMeasureLimit = 1000;

  // Made through here: the views go in (in the order picture, title, subtitle, button)
  // once the cell is owned, and the start button's action holds the cell weakly.
  static std::shared_ptr<QLGuideCollectionCell> cell(const std::string& reuseIdentifier, const gfx::Rect& frame);
  QLGuideCollectionCell(const gfx::Rect& frame, const std::string& reuseIdentifier);

  const std::shared_ptr<ui::ImageView>& guideImageView();
  const std::shared_ptr<ui::Label>& titleLabel();
  const std::shared_ptr<QLLineSpacingLabel>& subTitleLabel();
  const std::shared_ptr<ui::Button>& startButton();

  const QLGuideItem& guideItem() const { return guideItem_; }
  void setGuideItem(const QLGuideItem& item);
  void setDidClickStartButton(std::function<void()> block) { didClickStartButton_ = std::move(block); }

  void layoutSubviews() override;
  std::string className() const override { return "QLGuideCollectionCell"; }

 private:
  std::shared_ptr<ui::ImageView> guideImageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<QLLineSpacingLabel> subTitleLabel_;
  std::shared_ptr<ui::Button> startButton_;
  QLGuideItem guideItem_;
  std::function<void()> didClickStartButton_;
};
