/*
 * Builds a placeholder showing an icon over wrapped text, or the text alone. showInView clears
 * older placeholders from the target, makes a new one at the target's bounds and lays it out with
 * showWithIconName; setContentOffset then moves the icon-and-text group vertically. The label is
 * made once and reused, while the icon and content view are made anew whenever the layout takes
 * the icon branch. When a block is given, a tap goes through handleTap, which detaches the
 * placeholder before running the block.
 */
#include "kit/SimEmptyView.h"

#include "core/util/SimImageCache.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"

// Removing first keeps a view from holding two placeholders made here; using the view's bounds
// rather than its frame puts the new one at the view's own origin.
std::shared_ptr<SimEmptyView> SimEmptyView::showInView(const std::shared_ptr<ui::View>& view,
                                                       const std::string& iconName, const std::string& content,
                                                       std::function<void()> touch) {
  removeFromView(*view);
  auto placeholder = std::make_shared<SimEmptyView>(view->bounds());
  placeholder->showWithIconName(iconName, content, std::move(touch));
  view->addSubview(placeholder);
  return placeholder;
}

void SimEmptyView::removeFromView(ui::View& view) {
  auto subviews = view.subviews();  // a copy: removal changes the list
  for (auto& subview : subviews) {
    if (auto placeholder = std::dynamic_pointer_cast<SimEmptyView>(subview)) {
      placeholder->touchBlock_ = nullptr;
      placeholder->removeFromSuperview();
    }
  }
}

// Flexible top and bottom margins let a resized superview shift the placeholder vertically while
// its own height stays fixed.
SimEmptyView::SimEmptyView(const gfx::Rect& frame) : ui::View(frame) {
  setAutoresizingMask(ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);
}

void SimEmptyView::showWithIconName(const std::string& iconName, const std::string& content,
                                    std::function<void()> touch) {
  gfx::Rect own = bounds();
  if (!emptyLb_) {
    emptyLb_ = std::make_shared<ui::Label>(own);
    emptyLb_->setNumberOfLines(0);
    emptyLb_->setBackgroundColor(gfx::Color::clear());
    emptyLb_->setFont(gfx::Font::systemFont(16));
    emptyLb_->setTextColor(gfx::Color::rgb(158, 160, 163));
    emptyLb_->setTextAlignment(gfx::TextAlignment::Center);
    emptyLb_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
  }
  emptyLb_->setText(content);
  // Measured with the view's width as the wrap limit and an unbounded height, so the label is as
  // tall as its text needs; empty text measures 0 × 0.
  gfx::Size text = content.empty() ? gfx::Size{}
                                   : ql_bounceWithSize(content, {own.size.width, 1e9}, emptyLb_->font());
  setSize(*emptyLb_, text);
  setCenterX(*emptyLb_, own.size.width / 2);

  auto icon = iconName.empty() ? nullptr : SimImageCache::imageNamed(iconName, true);
  double iconHeight = icon ? icon->size().height : 0;
  // Falls back to the text alone when there is no icon or the view can't hold icon, gap and text
  // together. For example, an icon 60 tall and text 40 tall need 60 + 40 + 15 = 115 points.
  if (!icon || own.size.height < iconHeight + text.height + kGap) {
    emptyLb_->setFrame(own);
    emptyLb_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    addSubview(emptyLb_);
  } else {
    contentView_ = std::make_shared<ui::View>(own);
    contentView_->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin |
                                      ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);
    addSubview(contentView_);
    iconView_ = std::make_shared<ui::ImageView>(icon);
    setTop(*iconView_, 0);
    setCenterX(*iconView_, own.size.width / 2);
    contentView_->addSubview(iconView_);
    // The label sits 15 points under the icon, and the content view ends at the label's bottom, so
    // centring works on the group's real height.
    setTop(*emptyLb_, bottom(*iconView_) + kGap);
    contentView_->addSubview(emptyLb_);
    setHeight(*contentView_, bottom(*emptyLb_));
    // Reapplies the stored offset, so a group laid out after setContentOffset still lands where
    // that offset puts it.
    setContentOffset(contentOffset_);
  }
  if (touch) {
    touchBlock_ = std::move(touch);
    // The closure holds only a weak pointer, so it does not own the placeholder; a tap after the
    // placeholder is gone does nothing.
    std::weak_ptr<SimEmptyView> weakSelf = sharedAs<SimEmptyView>();
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
      if (auto self = weakSelf.lock()) self->handleTap();
    }));
  }
}

void SimEmptyView::setContentOffset(double offset) {
  contentOffset_ = offset;
  // Centres the group at half the placeholder's height minus the offset: height 400 and offset 50
  // put its centre at y 150. In the text-only layout there is no content view, and only the value
  // is stored.
  if (contentView_) setCenterY(*contentView_, height(*this) / 2 - offset);
}

void SimEmptyView::handleTap() {
  // The strong reference keeps this object alive through removeFromSuperview, which may drop the
  // superview's hold on it, so the block runs with the object still alive.
  auto keep = sharedAs<SimEmptyView>();
  removeFromSuperview();
  if (touchBlock_) touchBlock_();
}
