#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui
class SimVideoBar;

// One square of the asset grid: the thumbnail filling the cell, the check mark over its
// upper right quarter, and for a video the duration strip along its foot. The cell only
// shows; the check mark's tap goes to the owner through clickOnCheckBtn.
class SimAssetCell : public ui::CollectionViewCell {
 public:
  static constexpr double kCheckInset = 20;
  static constexpr double kCheckSide = 50;

  // Views take subviews only once owned, so cells are made here.
  static std::shared_ptr<SimAssetCell> make(const gfx::Rect& frame, std::string reuseIdentifier);
  explicit SimAssetCell(const gfx::Rect& frame = {}, std::string reuseIdentifier = {});

  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::Button>& checkBtn() const { return checkBtn_; }
  const std::shared_ptr<SimVideoBar>& videoView() const { return videoView_; }

  void setClickOnCheckBtn(std::function<void(ui::Button&)> block) { clickOnCheckBtn_ = std::move(block); }
  void setVideoTime(const std::string& text);

  void layoutSubviews() override;
  std::string className() const override { return "SimAssetCell"; }

 private:
  void setUp();

  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::Button> checkBtn_;
  std::shared_ptr<SimVideoBar> videoView_;
  std::function<void(ui::Button&)> clickOnCheckBtn_;
};
