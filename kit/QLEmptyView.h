#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace gfx {
class Image;
}  // namespace gfx
namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The app's placeholder over an empty or failed list: an icon a little above the middle
// and a one-line grey tip 39 pt under it, both centred horizontally.
class QLEmptyView : public ui::View {
 public:
  explicit QLEmptyView(const gfx::Rect& frame = {});

  // Made on first use.
  const std::shared_ptr<ui::ImageView>& iconImageView();
  const std::shared_ptr<ui::Label>& label();
  const std::shared_ptr<const gfx::Image>& iconImage() const { return iconImage_; }
  void setIconImage(std::shared_ptr<const gfx::Image> image);
  const std::string& tip() const { return tip_; }
  void setTip(const std::string& tip);

  void layoutSubviews() override;
  std::string className() const override { return "QLEmptyView"; }

 private:
  std::shared_ptr<ui::ImageView> iconImageView_;
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<const gfx::Image> iconImage_;
  std::string tip_;
};
