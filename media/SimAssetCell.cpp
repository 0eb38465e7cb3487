/*
 * Builds one grid square: the constructor makes the image view, the check button and the video
 * strip, make adds them through setUp once the cell is owned by a shared pointer, and
 * layoutSubviews places them on each size change.
 */
#include "media/SimAssetCell.h"

#include "core/util/Button+SimCategory.h"
#include "media/SimVideoBar.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

SimAssetCell::SimAssetCell(const gfx::Rect& frame, std::string reuseIdentifier)
    : ui::CollectionViewCell(frame, std::move(reuseIdentifier)),
      imageView_(std::make_shared<ui::ImageView>()),
      checkBtn_(btnWithImageNames<ui::Button>({"ImageSelectedOff", "", "", "ImageSelectedOn"},
                                              {kCheckSide, kCheckSide})),
      videoView_(SimVideoBar::make()) {}

std::shared_ptr<SimAssetCell> SimAssetCell::make(const gfx::Rect& frame, std::string reuseIdentifier) {
  auto cell = std::make_shared<SimAssetCell>(frame, std::move(reuseIdentifier));
  cell->setUp();
  return cell;
}

void SimAssetCell::setUp() {
  imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
  // The tap is passed on only if the owner has set a handler; a cell without one ignores it.
  checkBtn_->addTarget(
      [this](ui::Control& sender, const ui::Event*) {
        if (clickOnCheckBtn_) clickOnCheckBtn_(static_cast<ui::Button&>(sender));
      },
      ui::ControlEventTouchUpInside);
  contentView()->addSubview(checkBtn_);
  // Hidden until the owner shows a video asset in this cell.
  videoView_->setHidden(true);
  contentView()->addSubview(videoView_);
}

void SimAssetCell::setVideoTime(const std::string& text) { videoView_->timeLabel()->setText(text); }

void SimAssetCell::layoutSubviews() {
  gfx::Rect b = bounds();
  contentView()->setFrame(b);
  imageView_->setFrame(b);
  // The inset square, moved onto the upper right quarter: its left edge on the middle, its
  // foot on the middle.
  double side = b.width() - 2 * kCheckInset;
  double height = b.height() - 2 * kCheckInset;
  // For a 100 × 100 cell the side and height are 60, so the frame is (50, −10, 60, 60), reaching
  // past the top edge.
  checkBtn_->setFrame({b.width() / 2, b.height() / 2 - height, side, height});
  videoView_->setFrame({0, b.height() - SimVideoBar::kHeight, b.width(), SimVideoBar::kHeight});
}
