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

// An 11-point icon with a grey text 4 points after it, both centred vertically.
class QLStatusIconLabel : public ui::View {
 public:
  explicit QLStatusIconLabel(const gfx::Rect& frame = {});

  const std::shared_ptr<ui::ImageView>& iconImageView() {
    makeSubviews();
    return iconImageView_;
  }
  const std::shared_ptr<ui::Label>& label() {
    makeSubviews();
    return label_;
  }
  void setUpWithIconImage(std::shared_ptr<const gfx::Image> image, const std::string& text);
  // Any thread: makes the text layouts the label measures and draws for `text`, so setting
  // it up with that text on the main thread lays no text out.
  static void layOutTextAhead(const std::string& text);

  void layoutSubviews() override;
  std::string className() const override { return "QLStatusIconLabel"; }

 private:
  void makeSubviews();
  std::shared_ptr<ui::ImageView> iconImageView_;
  std::shared_ptr<ui::Label> label_;
  bool madeSubviews_ = false;
};
