/*
 * Builds one guide page cell, whose views are made lazily on first access. Each frame is placed
 * below the bottom of the one before, so asking for the button first builds the picture, title and
 * subtitle in that order. The `cell` factory adds the views to the content view and connects the
 * button to whatever block is stored at tap time. `setGuideItem` fills the views. `layoutSubviews`
 * then re-measures only the subtitle's height; the other frames stay as first computed.
 */
#include "features/account/QLGuideCollectionCell.h"

#include "core/util/SimImageCache.h"
#include "gfx/Image.h"
#include "features/account/QLAppGuideTheme.h"
#include "kit/Button+QLCustom.h"
#include "kit/Label+QLHelper.h"
#include "kit/QLLineSpacingLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

std::shared_ptr<QLGuideCollectionCell> QLGuideCollectionCell::cell(const std::string& reuseIdentifier,
                                                                   const gfx::Rect& frame) {
  auto cell = std::make_shared<QLGuideCollectionCell>(frame, reuseIdentifier);
  const auto& content = cell->contentView();
  content->addSubview(cell->guideImageView());
  content->addSubview(cell->titleLabel());
  content->addSubview(cell->subTitleLabel());
  content->addSubview(cell->startButton());
  // The cell owns the button, which keeps its action, so a strong capture here would keep the cell
  // alive through its own button.
  std::weak_ptr<QLGuideCollectionCell> weakCell = cell;
  cell->startButton()->addTarget(
      weakCell,
      [weakCell](ui::Control&, const ui::Event*) {
        auto strong = weakCell.lock();
        // A tap with no block set, or after the cell is gone, does nothing.
        if (strong && strong->didClickStartButton_) strong->didClickStartButton_();
      },
      ui::ControlEventTouchUpInside);
  return cell;
}

QLGuideCollectionCell::QLGuideCollectionCell(const gfx::Rect& frame, const std::string& reuseIdentifier)
    : ui::CollectionViewCell(frame, reuseIdentifier) {}

const std::shared_ptr<ui::ImageView>& QLGuideCollectionCell::guideImageView() {
  if (guideImageView_) return guideImageView_;
  double side = QLAppGuideTheme::guideImageSize();
  double width = bounds().size.width;
  // Centred across the cell's width: a 375-wide cell and a 315 side give x = (375 - 315) / 2 = 30.
  guideImageView_ = std::make_shared<ui::ImageView>(
      gfx::Rect{(width - side) / 2, QLAppGuideTheme::guideImageTop() + 20, side, side});
  guideImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  return guideImageView_;
}

const std::shared_ptr<ui::Label>& QLGuideCollectionCell::titleLabel() {
  if (titleLabel_) return titleLabel_;
  gfx::Font font = QLAppGuideTheme::guideTitleFont();
  // Placed a padding below the picture, less one point, and as tall as the font's point size. With
  // 18 points of inset on each side, a 375 cell gives a width of 339.
  double top = guideImageView()->frame().maxY() + QLAppGuideTheme::guideTitlePadding() - 1;
  titleLabel_ = labelWithFrame({18, top, bounds().size.width - 36, font.pointSize()}, font, gfx::Color::black());
  titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
  return titleLabel_;
}

const std::shared_ptr<QLLineSpacingLabel>& QLGuideCollectionCell::subTitleLabel() {
  if (subTitleLabel_) return subTitleLabel_;
  double top = titleLabel()->frame().maxY() + QLAppGuideTheme::guideSubTitlePadding();
  // Inset 35 on each side (375 becomes 305) and made 46 high; `layoutSubviews` later sets the real
  // height.
  subTitleLabel_ = std::make_shared<QLLineSpacingLabel>(gfx::Rect{35, top, bounds().size.width - 70, 46});
  subTitleLabel_->setNumberOfLines(2);
  subTitleLabel_->setTextAlignment(gfx::TextAlignment::Center);
  subTitleLabel_->setFont(QLAppGuideTheme::guideSubTitleFont());
  subTitleLabel_->setTextColor(gfx::Color::rgb(51, 51, 51));
  subTitleLabel_->setLineSpacing(QLAppGuideTheme::guideSubTitleLineSpace());
  return subTitleLabel_;
}

const std::shared_ptr<ui::Button>& QLGuideCollectionCell::startButton() {
  if (startButton_) return startButton_;
  double width = bounds().size.width;
  startButton_ = subjectButtonWithSize({width - 36, QLAppGuideTheme::guideButtonHeight()});
  // The button's top comes from the subtitle as first made, 46 high, and is not moved when the
  // label grows: 460 + 46 + 24 = 530.
  double top = subTitleLabel()->frame().maxY() + QLAppGuideTheme::guideButtonPadding();
  startButton_->setFrame({18, top, width - 36, QLAppGuideTheme::guideButtonHeight()});
  startButton_->setTitle("立即体验");
  // Hidden until an item with `showStartButton` shows it.
  startButton_->setHidden(true);
  return startButton_;
}

void QLGuideCollectionCell::setGuideItem(const QLGuideItem& item) {
  guideItem_ = item;
  auto picture = SimImageCache::imageNamed(item.guideImageName, true);
  // The first thing a new parent sees: decoded while the rest of the start runs.
  if (picture) picture->prepareForDisplay();
  guideImageView()->setImage(picture);
  titleLabel()->setText(item.title);
  subTitleLabel()->setText(item.subTitle);
  // Set both ways because cells are reused: a cell that showed the last page must hide the button
  // again for another page.
  startButton()->setHidden(!item.showStartButton);
}

void QLGuideCollectionCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  // Two lines of the larger phones' 18-pt text with their spacing take 53 points: measured
  // within the 46 the label is made with, the second line would be cut off. The button
  // sits at least 16 points lower, so the taller label still clears it.
  const auto& label = subTitleLabel();
  auto frame = label->frame();
  // The width is held fixed and the height limit is large, so the result is the text's full
  // two-line height; for an 18-pt subtitle on a 305-wide label it comes to 53.
  frame.size.height = QLLineSpacingLabel::heihtWithText(label->text(), label->font(), label->lineSpacing(),
                                                        {frame.size.width, kSubTitleMeasureLimit});
  label->setFrame(frame);
}
