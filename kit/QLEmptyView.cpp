/*
 * Builds the empty-list placeholder lazily: the icon view and the tip label are created and added
 * as subviews the first time they are asked for. Each setter stores its value and passes it on to
 * the matching view, and layoutSubviews places both views from the current icon image's size.
 * Setting an image asks for layout because the icon's size and the label's top depend on it;
 * setting the tip does not, since the label keeps its fixed screen-wide frame.
 */
#include "kit/QLEmptyView.h"

#include "core/util/View+SimCategory.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

QLEmptyView::QLEmptyView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::rgb(253, 253, 253));
}

const std::shared_ptr<ui::ImageView>& QLEmptyView::iconImageView() {
  if (!iconImageView_) {
    iconImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{});
    addSubview(iconImageView_);
  }
  return iconImageView_;
}

const std::shared_ptr<ui::Label>& QLEmptyView::label() {
  if (!label_) {
    label_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, ui::Screen::main().bounds().size.width, 15});
    label_->setFont(gfx::Font::systemFont(14));
    label_->setTextColor(gfx::Color::rgb(199, 200, 202));
    label_->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(label_);
  }
  return label_;
}

void QLEmptyView::setIconImage(std::shared_ptr<const gfx::Image> image) {
  iconImage_ = std::move(image);
  iconImageView()->setImage(iconImage_);
  setNeedsLayout();
}

void QLEmptyView::setTip(const std::string& tip) {
  tip_ = tip;
  label()->setText(tip);
}

void QLEmptyView::layoutSubviews() {
  auto& icon = *iconImageView();
  gfx::Size image = iconImage_ ? iconImage_->size() : gfx::Size{};
  setSize(icon, image);
  setCenterX(icon, width(*this) / 2);
  // Puts the icon 108 pt above where a vertically centred image would sit: for a view 500 tall and
  // an image 100 tall, (500 − 100) / 2 − 108 = 92.
  setTop(icon, (height(*this) - image.height) / 2 - 108);
  auto& tipLabel = *label();
  setCenterX(tipLabel, width(*this) / 2);
  setTop(tipLabel, bottom(icon) + 39);
}
