/*
 * Draws one table row: a lazily made content view holds the text, detail and image views, each
 * created on first access. layoutSubviews places them by cell style, leaving room at the right for
 * an accessory. Selection and highlight both feed updateSelectionLook, which shows or hides the
 * selected background and highlights the labels. Touch handling finds the owning TableView by
 * casting the superview and reports highlights and taps to it.
 */
#include "ui/TableViewCell.h"

#include <algorithm>

#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/Touch.h"

namespace ui {

// Starts 320 wide at the table's default row height; the table sets the real frame when it places
// the cell.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(gfx::Rect{0, 0, 320, TableView::kDefaultRowHeight}),
      style_(style),
      reuseIdentifier_(std::move(reuseIdentifier)) {
  setBackgroundColor(gfx::Color::whiteColor());
}

// Made on first use at the current bounds; layoutSubviews resizes it.
const std::shared_ptr<View>& TableViewCell::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setBackgroundColor(gfx::Color::clear());
    addSubview(contentView_);
  }
  return contentView_;
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
  if (!textLabel_) {
    textLabel_ = std::make_shared<Label>();
    textLabel_->setFont(gfx::Font::systemFont(17));
    contentView()->addSubview(textLabel_);
    setNeedsLayout();
  }
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  // Default-style cells never get a detail label and receive null. Other styles create it on the
  // first call: Value1 as right-aligned 17-point text in a fixed colour, Subtitle as 12-point
  // text.
  if (style_ == TableViewCellStyle::Default) return nullptr;
  if (!detailLabel_) {
    detailLabel_ = std::make_shared<Label>();
    if (style_ == TableViewCellStyle::Value1) {
      detailLabel_->setFont(gfx::Font::systemFont(17));
      detailLabel_->setTextColor(gfx::Color::rgb(142, 142, 147));
      detailLabel_->setTextAlignment(gfx::TextAlignment::Right);
    } else {
      detailLabel_->setFont(gfx::Font::systemFont(12));
    }
    contentView()->addSubview(detailLabel_);
    setNeedsLayout();
  }
  return detailLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
  if (!imageView_) {
    imageView_ = std::make_shared<ImageView>();
    contentView()->addSubview(imageView_);
    setNeedsLayout();
  }
  return imageView_;
}

// A new type replaces any previous indicator. The indicator is a text glyph sized to fit; a set
// accessory view is placed instead of it in layoutSubviews.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType t) {
  accessoryType_ = t;
  if (accessoryIndicator_) { accessoryIndicator_->removeFromSuperview(); accessoryIndicator_.reset(); }
  if (t != TableViewCellAccessoryType::None) {
    auto mark = std::make_shared<Label>();
    bool disclosure = t == TableViewCellAccessoryType::DisclosureIndicator;
    mark->setText(disclosure ? "\u203A" : "\u2713");
    mark->setFont(gfx::Font::systemFont(disclosure ? 22 : 17));
    mark->setTextColor(disclosure ? gfx::Color::rgb(199, 199, 204) : tintColor());
    mark->sizeToFit();
    accessoryIndicator_ = mark;
    addSubview(mark);
  }
  setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(v);
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(v);
  // Index 0 keeps it behind every other subview.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

const std::shared_ptr<View>& TableViewCell::selectedBackgroundView() {
  if (!selectedBackgroundView_) {
    auto v = std::make_shared<View>();
    v->setBackgroundColor(gfx::Color::rgb(217, 217, 217));
    setSelectedBackgroundView(v);
  }
  return selectedBackgroundView_;
}

// Goes just above the background view (index 1 when one exists, else 0), and its visibility is set
// at once from the current state.
void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> v) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(v);
  if (selectedBackgroundView_) {
    insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    updateSelectionLook();
  }
  setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool /*animated*/) {
  selected_ = selected;
  updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
  highlighted_ = highlighted;
  updateSelectionLook();
}

void TableViewCell::updateSelectionLook() {
  // selectedBackgroundView() creates the default view the first time it is shown, so a cell never
  // selected never makes one. With selection style None it stays hidden even when selected.
  bool show = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
  if (show) selectedBackgroundView();
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!show);
  for (auto& label : {textLabel_, detailLabel_})
    if (label) label->setHighlighted(show);
}

// Only selection and highlight are cleared; text, images and accessories are left as they were.
void TableViewCell::prepareForReuse() {
  setSelected(false);
  setHighlighted(false);
}

// Text starts at kMargin, or after the image plus a second kMargin, and ends kMargin before the
// content width. The content width loses kAccessoryWidth when an accessory exists.
void TableViewCell::layoutSubviews() {
  gfx::Rect b = bounds();
  bool accessory = accessoryView_ || accessoryIndicator_;
  double contentWidth = b.width() - (accessory ? kAccessoryWidth : 0);
  if (backgroundView_) backgroundView_->setFrame(b);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
  if (auto a = accessoryView_ ? accessoryView_ : accessoryIndicator_) {
    gfx::Size s = a->frame().size;
    a->setFrame({b.width() - kMargin - s.width, (b.height() - s.height) / 2, s.width, s.height});
  }
  auto& content = contentView();
  content->setFrame({0, 0, contentWidth, b.height()});
  double x = kMargin;
  if (imageView_ && imageView_->image()) {
    gfx::Size s = imageView_->image()->size();
    imageView_->setFrame({kMargin, (b.height() - s.height) / 2, s.width, s.height});
    x = kMargin + s.width + kMargin;
  }
  double right = contentWidth - kMargin;
  double width = std::max(0.0, right - x);
  switch (style_) {
    case TableViewCellStyle::Default:
      if (textLabel_) textLabel_->setFrame({x, 0, width, b.height()});
      break;
    // The detail takes its natural width, capped at the space left, at the right edge. The text
    // gets the rest minus a 6-point gap when there is detail. Example: width 200 and a 60-wide
    // detail gives text 134 wide.
    case TableViewCellStyle::Value1: {
      gfx::Size d = detailLabel_ ? detailLabel_->sizeThatFits({0, 0}) : gfx::Size{};
      d.width = std::min(d.width, width);
      if (detailLabel_) detailLabel_->setFrame({right - d.width, 0, d.width, b.height()});
      if (textLabel_) textLabel_->setFrame({x, 0, std::max(0.0, width - d.width - (d.width > 0 ? 6 : 0)), b.height()});
      break;
    }
    // Empty labels get no height, and the two lines are centred as one block. Example: height 60
    // with lines of 20 and 16 starts the block at 12.
    case TableViewCellStyle::Subtitle: {
      double th = textLabel_ && !textLabel_->text().empty() ? textLabel_->sizeThatFits({width, 0}).height : 0;
      double dh = detailLabel_ && !detailLabel_->text().empty() ? detailLabel_->sizeThatFits({width, 0}).height : 0;
      double y = (b.height() - th - dh) / 2;
      if (textLabel_) textLabel_->setFrame({x, y, width, th});
      if (detailLabel_) detailLabel_->setFrame({x, y + th, width, dh});
      break;
    }
  }
}

void TableViewCell::touchesBegan(const TouchList& /*touches*/, const Event& /*event*/) {
  // Highlighting happens only when the cell sits directly in a TableView that allows selection.
  auto table = std::dynamic_pointer_cast<TableView>(superview());
  if (!table || !table->allowsSelection()) return;
  setHighlighted(true);
  table->cellHighlightChanged(*this, true);
}

void TableViewCell::touchesEnded(const TouchList& touches, const Event& /*event*/) {
  const bool wasHighlighted = isHighlighted();
  setHighlighted(false);
  auto table = std::dynamic_pointer_cast<TableView>(superview());
  if (!table) return;
  // The unhighlight is reported before the tap. Only the first touch counts, and a lift outside
  // the cell ends the highlight without a tap.
  if (wasHighlighted) table->cellHighlightChanged(*this, false);
  if (touches.empty()) return;
  if (!pointInside(touches.front()->locationInView(this), nullptr)) return;
  table->cellWasTapped(*this);
}

void TableViewCell::touchesCancelled(const TouchList& /*touches*/, const Event& /*event*/) {
  // A cancelled touch unhighlights and never taps.
  const bool wasHighlighted = isHighlighted();
  setHighlighted(false);
  auto table = std::dynamic_pointer_cast<TableView>(superview());
  if (table && wasHighlighted) table->cellHighlightChanged(*this, false);
}

}  // namespace ui
