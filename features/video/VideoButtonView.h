#pragma once
#include <functional>
#include <memory>
#include <string>

#include "gfx/Geometry.h"
#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

// The big button centred on a downloadable video's picture: an icon over a caption, in the
// states download (0), downloading (1, with a percentage), download paused (2) and play (3).
// Outside the play state the whole view presses the button, caption included.
class VideoButtonView : public ui::View {
 public:
  static std::shared_ptr<VideoButtonView> make(const gfx::Rect& frame);
  // Use make(); the bare constructor leaves the view empty.
  explicit VideoButtonView(const gfx::Rect& frame);

  unsigned buttonType() const { return buttonType_; }
  void setButtonType(unsigned type);
  void setType(unsigned type, const std::string& buttonImg, const std::string& title);
  double progress() const { return progress_; }
  // Kept within 0 … 1, so the caption never reads more than 100%.
  void setProgress(double progress);
  void setClickBlock(std::function<void(unsigned type)> block) { clickBlock_ = std::move(block); }

  const std::shared_ptr<ui::ImageView>& backImgV() const { return backImgV_; }
  const std::shared_ptr<ui::Button>& button() const { return button_; }
  const std::shared_ptr<ui::Label>& titLabel() const { return titLabel_; }

  void buttonClicked();
  std::shared_ptr<ui::View> hitTest(gfx::Point point, const ui::Event* event) override;
  std::string className() const override { return "VideoButtonView"; }

 private:
  // Subviews join once the view is shared: adding one needs the parent's shared_from_this.
  void initSubviews(const gfx::Rect& frame);
  unsigned buttonType_ = 0;
  double progress_ = 0;
  std::shared_ptr<ui::ImageView> backImgV_;
  std::shared_ptr<ui::Button> button_;
  std::shared_ptr<ui::Label> titLabel_;
  std::function<void(unsigned)> clickBlock_;
};
