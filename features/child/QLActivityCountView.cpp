/*
 * Builds a summary count cell. make constructs the cell and then adds a hidden dot image, a
 * centred two-line label and two hidden separators. The setters change which of these show and how
 * wide the cell is, and each one asks for a layout. layoutSubviews sizes the label to its text and
 * bottom-aligns it, centring it vertically only when the dot is hidden, then fits the separators
 * to the edges.
 */
#include "features/child/QLActivityCountView.h"

#include "core/util/Image+QLColor.h"
#include "core/util/Screen+QLScale.h"
#include "core/util/String+QLSize.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "markup/MarkupConverter.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kDotSide = 7;
const gfx::Color kPositiveDotColor = gfx::Color::rgb(20, 207, 160);
const gfx::Color kNegativeDotColor = gfx::Color::rgb(255, 102, 102);
const gfx::Color kSeparatorColor = gfx::Color::rgb(246, 246, 248);

std::shared_ptr<ui::View> countSeparator() {
  // Half a point wide and zero tall; layoutSubviews gives it its height.
  auto line = std::make_shared<ui::View>(gfx::Rect{0, 0, 0.5, 0});
  line->setBackgroundColor(kSeparatorColor);
  line->setHidden(true);
  return line;
}

}  // namespace

std::shared_ptr<QLActivityCountView> QLActivityCountView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<QLActivityCountView>(frame);
  view->setUpViews();
  return view;
}

QLActivityCountView::QLActivityCountView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

void QLActivityCountView::setUpViews() {
  // The dot starts hidden until a count or behaviour type shows it.
  imgView_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, kDotSide, kDotSide});
  imgView_->setHidden(true);
  addSubview(imgView_);
  countLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 100, 20});
  countLabel_->setTextAlignment(gfx::TextAlignment::Center);
  countLabel_->setNumberOfLines(2);
  addSubview(countLabel_);
  leftSeparateView_ = countSeparator();
  addSubview(leftSeparateView_);
  rightSeparateView_ = countSeparator();
  addSubview(rightSeparateView_);
}

void QLActivityCountView::setCountType(QLActivityCountType countType) {
  countType_ = countType;
  const bool behaviour = countType == QLActivityCountType::Behaviour;
  // This unhides the dot even when the behaviour type is none, so whichever of this and
  // setBehaviourType runs last decides whether the dot shows.
  imgView_->setHidden(!behaviour);
  // Width in scaled points: 172.5 for a behaviour cell, 115 for any other.
  setWidth(*this, ql_scaled(behaviour ? 172.5 : 115));
  setNeedsLayout();
}

void QLActivityCountView::setBehaviourType(long behaviourType) {
  behaviourType_ = behaviourType;
  // Only 0 hides the dot; every other value, negatives included, shows it.
  imgView_->setHidden(behaviourType == kBehaviourNone);
  if (behaviourType != kBehaviourNone) {
    // The image is a solid 7 by 7 square of the chosen colour.
    imgView_->setImage(imageWithColor(
        behaviourType == kBehaviourPositive ? kPositiveDotColor : kNegativeDotColor,
        {kDotSide, kDotSide}));
  }
  setNeedsLayout();
}

void QLActivityCountView::setSeparateType(long separateType) {
  // Values outside 0 to 3 are ignored entirely, keeping the previous type and visibility.
  if (separateType < kSeparateNone || separateType > kSeparateBoth) return;
  separateType_ = separateType;
  // The left separator shows for 1 and 3, the right for 2 and 3.
  leftSeparateView_->setHidden(separateType != kSeparateLeft && separateType != kSeparateBoth);
  rightSeparateView_->setHidden(separateType != kSeparateRight && separateType != kSeparateBoth);
  setNeedsLayout();
}

void QLActivityCountView::attributedCountText(const std::string& markup,
                                              const markup::StyleBook& styleDic) {
  countLabel_->setAttributedText(markup::MarkupConverter::attributedString(markup, styleDic));
  setNeedsLayout();
}

void QLActivityCountView::layoutSubviews() {
  ui::View::layoutSubviews();
  const double w = width(*this);
  const double h = height(*this);
  setCenterX(*imgView_, w / 2);

  // Height is measured from the plain text in system 15, whatever fonts the markup gave; empty
  // text gives height 0.
  const std::string plain = countLabel_->displayedText().string();
  const double textHeight =
      plain.empty() ? 0 : ql_bounceWithSize(plain, {w, 1e6}, gfx::Font::systemFont(15)).height;
  setSize(*countLabel_, {w, textHeight});
  setBottom(*countLabel_, h);
  setCenterX(*countLabel_, w / 2);
  // Centring overrides the bottom alignment set above, so the label sits on the bottom edge only
  // while the dot shows.
  if (imgView_->isHidden()) setCenterY(*countLabel_, h / 2);

  for (const auto& line : {leftSeparateView_, rightSeparateView_}) {
    // Separators are 14 scaled points shorter than the cell and centred, leaving 7 scaled points
    // above and below.
    setHeight(*line, h - ql_scaled(14));
    setCenterY(*line, h / 2);
  }
  // The left separator starts at x 0; the right one ends at the cell's width.
  setLeft(*leftSeparateView_, 0);
  setRight(*rightSeparateView_, w);
}
