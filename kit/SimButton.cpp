/*
 * Lays out a button's image and title in one of several arrangements with a chosen spacing, sizes
 * the button to that arrangement, and can replace tap tracking with dragging. layoutSubviews
 * starts from the base button's placement and then moves the two subviews; sizeThatFits measures
 * the same arrangement from the current title, font and image. The touch handlers share
 * beginPoint_ and dragTriggered_: began records the start, moved decides between tap and drag, and
 * ended or cancelled reset the drag state, with ended possibly gliding the button to a side edge.
 */
#include "kit/SimButton.h"

#include <algorithm>
#include <cmath>

#include "core/util/Image+SimCategory.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Touch.h"
#include "ui/ViewAnimation.h"

SimButton::SimButton(const gfx::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}

void SimButton::setIconPostion(int position) {
  // Only the layout is redone; the insets that setOffset chose for the earlier arrangement stay,
  // so the arrangement has to be set before the offset.
  iconPostion_ = position;
  setNeedsLayout();
}

void SimButton::setOffset(double offset) {
  // An equal offset returns before touching the insets, so insets set by hand since then survive.
  if (offset == offset_) return;
  offset_ = offset;
  // Half on each side adds the whole spacing to the content: offset 6 gives insets of 3 left and
  // right, or 3 top and bottom for stacked arrangements.
  const double half = offset / 2;
  switch (iconPostion_) {
    case SimButtonIconLeft:
    case SimButtonIconRight:
      setContentEdgeInsets({0, half, 0, half});
      break;
    case SimButtonIconTop:
    case SimButtonIconBottom:
      setContentEdgeInsets({half, 0, half, 0});
      break;
    default:
      // System, Centered and unknown values get no insets, only a fresh layout.
      setNeedsLayout();
      break;
  }
}

void SimButton::setBackgroundColor(gfx::Color color, unsigned state) {
  setBackgroundImage(imageWithColor(color), state);
}

void SimButton::layoutSubviews() {
  // The base pass gives image and title their sizes and vertical places, and the side-by-side and
  // centred arrangements keep those y values.
  ui::Button::layoutSubviews();
  if (iconPostion_ == SimButtonIconSystem) return;
  const double w = width(*this);
  const double h = height(*this);
  ui::ImageView& image = *imageView();
  ui::Label& title = *titleLabel();

  // Measured without a width: the button's own layout left the title only the room beside
  // the image, too little for an image above it. The room of the arrangement cuts it below.
  title.setFrame({title.frame().origin, title.sizeThatFits({0, 0})});
  const bool sideBySide = iconPostion_ == SimButtonIconLeft || iconPostion_ == SimButtonIconRight;
  // A 100-wide button with offset 4 and a 20-wide image leaves 100 − 4 − 5 − 20 = 71 for the
  // title.
  const double room = sideBySide ? w - offset_ - 5 - width(image) : w - 5;
  setWidth(title, std::min(width(title), room));

  const auto alignment = contentHorizontalAlignment();
  const bool alignLeft = alignment == ui::ControlContentHorizontalAlignment::Left;
  const bool alignRight = alignment == ui::ControlContentHorizontalAlignment::Right;
  switch (iconPostion_) {
    case SimButtonIconLeft:
    case SimButtonIconRight: {
      // The same rules for both, with the part that comes first in reading order leading.
      ui::View& lead = iconPostion_ == SimButtonIconLeft ? static_cast<ui::View&>(image) : title;
      ui::View& trail = iconPostion_ == SimButtonIconLeft ? static_cast<ui::View&>(title) : image;
      if (alignLeft) {
        setLeft(lead, 0);
        setLeft(trail, right(lead) + offset_);
      } else if (alignRight) {
        setRight(trail, w);
        setRight(lead, left(trail) - offset_);
      } else {
        // Any alignment other than Left and Right, Fill included, centres the group: a span of 20
        // + 20 + 4 = 44 in a 100-wide button runs from 28 to 72.
        const double span = width(image) + width(title) + offset_;
        setRight(trail, w / 2 + span / 2);
        setLeft(lead, w / 2 - span / 2);
      }
      break;
    }
    case SimButtonIconTop:
    case SimButtonIconBottom: {
      ui::View& upper = iconPostion_ == SimButtonIconTop ? static_cast<ui::View&>(image) : title;
      ui::View& lower = iconPostion_ == SimButtonIconTop ? static_cast<ui::View&>(title) : image;
      // Horizontal alignment is ignored here.
      const double span = height(image) + height(title) + offset_;
      setTop(upper, h / 2 - span / 2);
      setBottom(lower, h / 2 + span / 2);
      setCenterX(image, w / 2);
      setCenterX(title, w / 2);
      break;
    }
    case SimButtonIconCentered:
      setCenterX(image, w / 2);
      setCenterX(title, w / 2);
      break;
    default:
      break;
  }
}

gfx::Size SimButton::sizeThatFits(gfx::Size size) const {
  if (iconPostion_ == SimButtonIconSystem) return ui::Button::sizeThatFits(size);
  // The title label exists once a title was set; asking for it makes nothing visible.
  const auto& label = const_cast<SimButton*>(this)->titleLabel();
  const std::string title = currentTitle();
  // An empty title counts as 0 × 0: a 16-point image with offset 6 then needs 16 + 6 + 5 = 27 side
  // by side.
  const gfx::Size t = title.empty() ? gfx::Size{0, 0} : ql_sizeWithFont(title, label->font());
  const auto image = currentImage();
  const gfx::Size i = image ? image->size() : gfx::Size{0, 0};
  switch (iconPostion_) {
    case SimButtonIconLeft:
    case SimButtonIconRight:
      return {t.width + i.width + offset_ + 5, std::max(t.height, i.height)};
    case SimButtonIconTop:
    case SimButtonIconBottom:
      return {std::max(t.width, i.width) + 5, t.height + i.height + offset_};
    case SimButtonIconCentered:
      return {std::max(t.width, i.width) + 5, std::max(t.height, i.height) + 5};
    default:
      return {0, 0};
  }
}

void SimButton::touchesBegan(const ui::TouchList& touches, const ui::Event& event) {
  if (!dragEnable_) return ui::Button::touchesBegan(touches, event);
  if (touches.empty()) return;
  // The start is in the button's own coordinates; since the button moves under the finger, each
  // later location gives only the change since the last move, so beginPoint_ never needs updating.
  beginPoint_ = touches.front()->locationInView(this);
  sendActionsForControlEvents(ui::ControlEventTouchDown, &event);
  setHighlighted(true);
}

void SimButton::touchesMoved(const ui::TouchList& touches, const ui::Event& event) {
  if (!dragEnable_) return ui::Button::touchesMoved(touches, event);
  if (touches.empty()) return;
  const gfx::Point at = touches.front()->locationInView(this);
  const float dx = static_cast<float>(at.x - beginPoint_.x);
  const float dy = static_cast<float>(at.y - beginPoint_.y);
  if (!dragTriggered_) {
    // A finger is never quite still: small wobbles stay a tap.
    if (std::trunc(std::fabs(dx)) <= 2 && std::trunc(std::fabs(dy)) < 3) return;
    dragTriggered_ = true;
    setAlpha(kDragAlpha);
    setHighlighted(false);
  }
  const gfx::Point c = center();
  // With adsorbEnable x stays, so only vertical moves follow.
  setCenter({adsorbEnable_ ? c.x : c.x + dx, c.y + dy});
}

void SimButton::touchesEnded(const ui::TouchList& touches, const ui::Event& event) {
  if (!dragEnable_) return ui::Button::touchesEnded(touches, event);
  // A tap-sized touch sends touch-up-inside wherever it lifts.
  if (!dragTriggered_) {
    setHighlighted(false);
    sendActionsForControlEvents(ui::ControlEventTouchUpInside, &event);
    return;
  }
  // A drag sends no action on release; clearing dragTriggered_ makes the next touch start as a
  // tap.
  setAlpha(1);
  dragTriggered_ = false;
  if (superview() && adsorbEnable_) snapToSideEdge();
}

// A cancelled touch undoes what its begin and moves did and decides nothing: no action and
// no snap, since the finger's last place may not be where the user meant to leave it.
void SimButton::touchesCancelled(const ui::TouchList& touches, const ui::Event& event) {
  if (!dragEnable_) return ui::Button::touchesCancelled(touches, event);
  setAlpha(1);
  setHighlighted(false);
  dragTriggered_ = false;
}

void SimButton::snapToSideEdge() {
  auto parent = superview();
  const gfx::Size area = parent->bounds().size;
  gfx::Rect target = frame();
  // The inner max keeps the range valid when the button is taller than its superview, pinning it
  // to y 0; a 40-high button in a 480-high parent ends between 0 and 440.
  target.origin.y = std::clamp(target.y(), 0.0, std::max(0.0, area.height - target.height()));
  const float leftGap = static_cast<float>(target.x());
  const float rightGap = static_cast<float>(area.width - target.x() - target.width());
  // A tie goes right: at x 130 and 60 wide in a 320-wide parent both gaps are 130, so x becomes
  // 320 − 60 − padding.
  target.origin.x = leftGap < rightGap ? adsordPadding_ : area.width - target.width() - adsordPadding_;
  // The frame is set at once; only what is shown glides over kSnapDuration.
  ui::ViewAnimation::animate(fnd::Seconds(kSnapDuration), [this, target] { setFrame(target); });
}
