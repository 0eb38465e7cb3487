/*
 * Shapes a standard table cell into the app's list row. setUpLook fixes the label fonts and
 * colours once; layoutSubviews lets the base cell place everything, then places the accessory,
 * applies each view's custom frame or offset or else fixed pad margins, places the hairlines and
 * badge, and keeps a Value1 title clear of its detail. Most setters store a value and ask for
 * layout; the colour, line, accessory, enable and select-effect ones change the cell at once.
 */
#include "kit/SimCommonCell.h"

#include "core/util/Device+UIConfigure.h"
#include "core/util/SimImageCache.h"
#include "core/util/View+SimCategory.h"
#include "gfx/Font.h"
#include "kit/SimBadgeView.h"
#include "kit/SimLineView.h"
#include "ui/Device.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

const gfx::Color kTitleColor = gfx::Color::rgb(102, 102, 102);
const gfx::Color kDetailColor = gfx::Color::rgb(170, 170, 170);

bool simCommonCellIsPad() {
  // Read once and kept for the life of the process.
  static const bool pad = ql_UIConfigPlatformString(ui::Device::current()) == "iPad";
  return pad;
}

}  // namespace

SimCommonCell::SimCommonCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  // The label look comes from setUpLook, which initWithStyle calls after construction; a cell
  // built by the constructor alone keeps the base look.
  setBackgroundColor(gfx::Color::clear());
}

void SimCommonCell::setUpLook() {
  contentView()->setBackgroundColor(gfx::Color::clear());
  setBackgroundView(nullptr);
  setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  const auto& title = textLabel();
  title->setBackgroundColor(gfx::Color::clear());
  title->setFont(gfx::Font::systemFont(16));
  title->setTextColor(kTitleColor);
  if (auto detail = detailTextLabel()) {
    detail->setBackgroundColor(gfx::Color::clear());
    detail->setFont(gfx::Font::systemFont(15));
    detail->setTextColor(kDetailColor);
  }
}

gfx::Rect SimCommonCell::frameBaseFrame(const gfx::Rect& base, const gfx::Rect& custom) {
  gfx::Rect r = base;
  // A component of 0 or less keeps the base's, so a custom frame cannot move a label to x 0.
  if (custom.x() > 0) r.origin.x = custom.x();
  if (custom.y() > 0) r.origin.y = custom.y();
  if (custom.width() > 0) r.size.width = custom.width();
  if (custom.height() > 0) r.size.height = custom.height();
  return r;
}

gfx::Rect SimCommonCell::frameBaseFrame(const gfx::Rect& base, gfx::Point offset) {
  return {base.x() + offset.x, base.y() + offset.y, base.width(), base.height()};
}

void SimCommonCell::setCellBgColor(std::optional<gfx::Color> color) {
  // An equal value returns at once; nullopt means clear for both the cell and its background view.
  if (color == cellBgColor_) return;
  cellBgColor_ = color;
  setBackgroundColor(color.value_or(gfx::Color::clear()));
  auto background = std::make_shared<ui::View>();
  background->setBackgroundColor(color.value_or(gfx::Color::clear()));
  setBackgroundView(background);
}

void SimCommonCell::setBShowTopDivideLine(bool show) { showLine(topLine_, show); }

void SimCommonCell::setBShowBottomDivideLine(bool show) { showLine(bottomLine_, show); }

void SimCommonCell::showLine(std::shared_ptr<SimLineView>& line, bool show) {
  if (show && !line) {
    // Sized to the cell's width at this moment; layout later resizes the bottom line but not the
    // top one.
    line = SimLineView::initWithWidth(width(*this));
    contentView()->addSubview(line);
  } else if (!show && line) {
    line->removeFromSuperview();
    line.reset();
  }
  setNeedsLayout();
}

void SimCommonCell::setEnable(bool enable) {
  setUserInteractionEnabled(enable);
  enable_ = enable;
  // This and setEnableSelectEffect both write the selection style, so the later call wins.
  setSelectionStyle(enable ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
}

void SimCommonCell::setEnableSelectEffect(bool enable) {
  enableSelectEffect_ = enable;
  setSelectionStyle(enable ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
}

void SimCommonCell::showCommonAccessoryView(bool show) {
  if (!show) {
    setAccessoryView(nullptr);
    return;
  }
  auto accessory = std::make_shared<ui::ImageView>(SimImageCache::imageNamed("icon_tree_accessory", true));
  accessory->setHighlightedImage(SimImageCache::imageNamed("icon_tree_accessory_high", true));
  accessory->sizeToFit();
  setAccessoryView(accessory);
}

bool SimCommonCell::applyCustomFrame(ui::View& view, gfx::Rect& customFrame, gfx::Point offset) {
  if (customFrame == gfx::Rect{}) {
    // Base (15, 10, 200, 20) with offset (5, 0) stores (20, 10, 200, 20) as the custom frame, so
    // later layouts apply that frame and never add the offset again.
    if (offset == gfx::Point{}) return false;
    customFrame = frameBaseFrame(view.frame(), offset);
  }
  view.setFrame(frameBaseFrame(view.frame(), customFrame));
  return true;
}

void SimCommonCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const auto& title = textLabel();
  auto detail = detailTextLabel();
  const auto& image = imageView();
  title->setBackgroundColor(gfx::Color::clear());
  if (detail) detail->setBackgroundColor(gfx::Color::clear());
  selectedBackgroundView()->setFrame(bounds());
  bool pad = simCommonCellIsPad();

  if (const auto& accessory = accessoryView()) {
    // A left above 0 wins on every device; otherwise only pads pin the accessory 15 from the right
    // edge.
    if (accessoryViewLeft_ > 0)
      setLeft(*accessory, accessoryViewLeft_);
    else if (pad)
      setRight(*accessory, width(*this) - kSideMargin);
  }
  if (!applyCustomFrame(*image, imageCustomFrame_, imageOffset_) && pad && image->image())
    setLeft(*image, kSideMargin);
  if (!applyCustomFrame(*title, textLbCustomFrame_, textLbOffset_) && pad)
    setLeft(*title, image->image() ? right(*image) + kImageTitleGap : kSideMargin);
  if (detail && !applyCustomFrame(*detail, detailLbCustomFrame_, detailLbOffset_) && pad) {
    if (style() == ui::TableViewCellStyle::Subtitle) {
      setLeft(*detail, left(*title));
    } else if (style() == ui::TableViewCellStyle::Value1) {
      const auto& accessory = accessoryView();
      // 15 left of the accessory, or of the cell's edge when there is none.
      setLeft(*detail, (accessory ? left(*accessory) : width(*this)) - width(*detail) - kSideMargin);
    }
  }

  // lineOffX_ starts at −1, so by default the lines start at the title's x.
  double lineX = lineOffX_ >= 0 ? lineOffX_ : left(*title);
  if (bottomLine_) {
    if (auto parent = bottomLine_->superview()) parent->bringSubviewToFront(bottomLine_.get());
    setWidth(*bottomLine_, width(*this));
    setBottom(*bottomLine_, height(*this));
    setLeft(*bottomLine_, lineX);
  }
  if (topLine_) setLeft(*topLine_, lineX);

  if (showBadge_) {
    if (!badgeView_) {
      // Made on first need and dropped when hidden; its centre sits 6 right of the title's end,
      // level with the title's top.
      badgeView_ = SimBadgeView::pointItemWithSize({kBadgeSize, kBadgeSize});
      contentView()->addSubview(badgeView_);
    }
    badgeView_->setCenter({right(*title) + kBadgeSize, top(*title)});
  } else if (badgeView_) {
    badgeView_->removeFromSuperview();
    badgeView_.reset();
  }

  if (style() == ui::TableViewCellStyle::Value1 && detail && !detail->text().empty()) {
    double detailRight = right(*detail);
    // The right edge is kept while the width shrinks or grows to the text; a title reaching within
    // 5 of the detail is cut, so a detail at x 200 and a title at 15 leave the title at most 180.
    detail->sizeToFit();
    setRight(*detail, detailRight);
    setCenterY(*detail, centerY(*title));
    if (right(*title) > left(*detail) - kTitleDetailGap)
      setWidth(*title, left(*detail) - left(*title) - kTitleDetailGap);
  }
}
