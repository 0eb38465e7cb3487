#include "features/feed/QLStatusIconLabel.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
const ui::Label::Look kLook{gfx::Font::systemFont(13), gfx::Color::rgb(144, 150, 158)};
}  // namespace

QLStatusIconLabel::QLStatusIconLabel(const gfx::Rect& frame) : ui::View(frame) {}

// Subviews need their superview owned, which a constructor is not yet.
void QLStatusIconLabel::makeSubviews() {
  if (madeSubviews_) return;
  madeSubviews_ = true;
  iconImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 11, 11});
  addSubview(iconImageView_);
  label_ = std::make_shared<ui::Label>();
  label_->setLook(kLook);
  addSubview(label_);
}

void QLStatusIconLabel::setUpWithIconImage(std::shared_ptr<const gfx::Image> image,
                                           const std::string& text) {
  makeSubviews();
  iconImageView_->setImage(std::move(image));
  label_->setText(text);
  // Sized for the text alone: fitted within the size the last text left, a longer count
  // would be cut short in a reused row.
  label_->setFrame({label_->frame().origin, label_->sizeThatFits({0, 0})});
  setNeedsLayout();
  layoutIfNeeded();
}

void QLStatusIconLabel::layOutTextAhead(const std::string& text) {
  ui::Label::layoutFor(text, kLook, ui::Label::fittingSize(text, kLook, {0, 0}));
}

void QLStatusIconLabel::layoutSubviews() {
  makeSubviews();
  const double middle = bounds().height() / 2;
  const gfx::Rect icon = iconImageView_->frame();
  iconImageView_->setFrame({0, middle - icon.height() / 2, icon.width(), icon.height()});
  const gfx::Rect text = label_->frame();
  label_->setFrame({icon.width() + 4, middle - text.height() / 2, text.width(), text.height()});
}
