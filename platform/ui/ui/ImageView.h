#pragma once
#include <memory>
#include <vector>

#include "fnd/Clock.h"
#include "ui/View.h"

namespace gfx {
class Image;
}

namespace fnd {
class Cancellable;
}

namespace ui {

// Shows an image by its content mode; or, while animating, a sequence of frames on the
// clock. Takes no touches unless enabled.
class ImageView : public View {
 public:
  explicit ImageView(const gfx::Rect& frame = {});
  // Sized to the image.
  explicit ImageView(std::shared_ptr<const gfx::Image> image);
  ~ImageView() override;

  std::shared_ptr<const gfx::Image> image() const { return image_; }
  void setImage(std::shared_ptr<const gfx::Image> image);
  std::shared_ptr<const gfx::Image> highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<const gfx::Image> image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h);

  // Frame animation: the frames share the duration evenly (1/30 s each when it is zero);
  // a repeat count of zero repeats for ever. Afterwards the plain image shows again.
  const std::vector<std::shared_ptr<const gfx::Image>>& animationImages() const { return frames_; }
  void setAnimationImages(std::vector<std::shared_ptr<const gfx::Image>> frames);
  fnd::Seconds animationDuration() const { return duration_; }
  void setAnimationDuration(fnd::Seconds d) { duration_ = d; }
  int animationRepeatCount() const { return repeatCount_; }
  void setAnimationRepeatCount(int n) { repeatCount_ = n; }
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // What shows now.
  std::shared_ptr<const gfx::Image> displayedImage() const;

  gfx::Size sizeThatFits(gfx::Size size) const override;
  std::string className() const override { return "ImageView"; }

 private:
  void showFrame(std::size_t index, int cyclesLeft);
  void refresh();
  fnd::Seconds frameDuration() const;

  std::shared_ptr<const gfx::Image> image_;
  std::shared_ptr<const gfx::Image> highlightedImage_;
  std::vector<std::shared_ptr<const gfx::Image>> frames_;
  fnd::Seconds duration_{0};
  int repeatCount_ = 0;
  bool highlighted_ = false;
  bool animating_ = false;
  std::size_t frameIndex_ = 0;
  std::shared_ptr<fnd::Cancellable> nextFrame_;
};

}  // namespace ui
