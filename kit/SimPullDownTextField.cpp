/*
 * Turns a text field into a drop-down chooser: a tap, routed through the field's own text-field
 * delegate, opens a table of dataList_ below it instead of a keyboard. Opening moves the field
 * from its superview onto a window-sized overlay at the same screen point and places the table
 * under it. The table's height, the triangle's flip and the overlay's dim then animate together.
 * Closing puts the field back at once, and the overlay is removed only when the closing animation
 * ends. preSuperView_ doubles as the open flag, and the window alone holds the overlay. Row taps
 * pass through the pull delegate, which may veto them, and both paths end by closing the list.
 */
#include "kit/SimPullDownTextField.h"

#include <algorithm>

#include "gfx/Path.h"
#include "kit/SimCommonData.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/ShapeLayer.h"
#include "ui/TableViewCell.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {
// One reuse identifier for every row: registered in setUp and dequeued in cellForRow.
const char* const kCellIdentifier = "cell";
}  // namespace

SimPullDownTextField::SimPullDownTextField(const gfx::Rect& frame) : ui::TextField(frame) {}

// setUp takes shared references to the field through sharedAs, so it runs once make_shared has
// finished rather than in the constructor.
std::shared_ptr<SimPullDownTextField> SimPullDownTextField::initWithFrame(const gfx::Rect& frame) {
  auto field = std::make_shared<SimPullDownTextField>(frame);
  field->setUp();
  return field;
}

void SimPullDownTextField::setUp() {
  // The override below ignores its argument, so this call makes the field its own text-field
  // delegate.
  setDelegate({});
  gfx::Size size = bounds().size;
  // The table starts as wide as the field and zero high; showList places it and animates its
  // height.
  tableView_ = std::make_shared<ui::TableView>(gfx::Rect{0, 0, size.width, 0});
  tableView_->registerCell(kCellIdentifier, [](const std::string& id) {
    return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, id);
  });
  // Weak references, because the field owns the table.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(sharedAs<SimPullDownTextField>()));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(sharedAs<SimPullDownTextField>()));
  // On systems 7 and later the chosen row's colour starts as the table's tint; otherwise it stays
  // empty, and cellForRow falls back to black.
  if (SimCommonData::systemFloatVersion() >= 7) highlightedColor_ = tableView_->tintColor();
  // For a 200 × 40 field the triangle is 10 × 10 at position (190, 20): one side in from the right
  // edge, halfway down.
  double side = size.height / 4;
  triangleLayer_ = triangleLayerForSize({side, side});
  triangleLayer_->setPosition({size.width - side, size.height / 2});
  layer()->addSublayer(triangleLayer_);
}

// The apex sits at the top middle and the base along the bottom edge, so the triangle points up;
// an open list flips it with a vertical scale of −1.
std::shared_ptr<ui::ShapeLayer> SimPullDownTextField::triangleLayerForSize(gfx::Size size) {
  auto triangle = std::make_shared<ui::ShapeLayer>();
  gfx::Path path;
  path.moveTo({0, size.height});
  path.lineTo({size.width / 2, 0});
  path.lineTo({size.width, size.height});
  path.close();
  triangle->setPath(path);
  triangle->setFrame({0, 0, size.width, size.height});
  return triangle;
}

void SimPullDownTextField::setDelegate(std::weak_ptr<ui::TextFieldDelegate>) {
  ui::TextField::setDelegate(std::weak_ptr<ui::TextFieldDelegate>(sharedAs<SimPullDownTextField>()));
}

void SimPullDownTextField::setHighlightedColor(std::optional<gfx::Color> color) {
  // An unchanged colour returns early, so the table's tint is only touched on a real change.
  if (color == highlightedColor_) return;
  highlightedColor_ = color;
  if (SimCommonData::systemFloatVersion() >= 7) tableView_->setTintColor(color);
}

std::shared_ptr<ui::Control> SimPullDownTextField::overlayView() {
  // The overlay still on screen is reused; once its window has let it go, the weak reference is
  // empty and a new one is made.
  if (auto overlay = overlayView_.lock()) return overlay;
  auto window = this->window();
  // Without a window the overlay starts empty; showList sets its frame to its superview's bounds
  // after adding it anyway.
  auto overlay = std::make_shared<ui::Control>(window ? window->bounds() : gfx::Rect{});
  overlay->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
  // The target captures the field weakly, since the overlay holds the field as a subview while the
  // list is open.
  std::weak_ptr<SimPullDownTextField> weakSelf = sharedAs<SimPullDownTextField>();
  overlay->addTarget(
      [weakSelf](ui::Control&, const ui::Event*) { if (auto self = weakSelf.lock()) self->clickOnOverlayView(); },
      ui::ControlEventTouchUpInside);
  overlayView_ = overlay;
  return overlay;
}

void SimPullDownTextField::clickOnOverlayView() { showList(false, true); }

// A tap toggles the list. During a closing animation the overlay is still on screen, so the tap
// calls showList(false), which returns at once because preSuperView_ is already empty. Returning
// false keeps editing, and with it the keyboard, from starting.
bool SimPullDownTextField::shouldBeginEditing(ui::TextField&) {
  auto overlay = overlayView_.lock();
  showList(!(overlay && overlay->superview()), true);
  return false;
}

void SimPullDownTextField::showList(bool show, bool) {
  auto self = sharedAs<SimPullDownTextField>();
  // Fetched before the branch, so both directions use the same overlay, made here if none is on
  // screen.
  auto overlay = overlayView();
  double target = 0;
  if (show) {
    auto home = superview();
    if (!home || isListShown()) return;  // nothing to drop from, or already open
    auto window = home->window();
    if (!window) return;
    // Added to the window before any conversion, so the points below convert between views in the
    // same window.
    if (!overlay->superview()) window->addSubview(overlay);
    overlay->setFrame(overlay->superview()->bounds());
    overlay->setBackgroundColor(gfx::Color::clear());
    // Set before the field moves: from here isListShown() is true, and the closing path needs this
    // view to put the field back.
    preSuperView_ = home;
    // The centre is converted from the old superview into the overlay before the move, so the
    // field keeps its screen place: with the panel 20 below the window's top, a centre of (120,
    // 360) becomes (120, 380).
    gfx::Point place = home->convertPoint(center(), overlay.get());
    overlay->addSubview(self);
    setCenter(place);
    // Reloaded here so the rows show the current dataList_ and selectedIndex_.
    tableView_->reloadData();
    gfx::Rect f = frame();
    // On a 480-high overlay, ten rows of a 40-high field want 400; a field whose bottom is at 400
    // has 80 left, so the list gets 80.
    double rows = static_cast<double>(dataList_.size()) * f.size.height;
    // Never negative: a field at the very bottom drops an empty list rather than one
    // that grows upwards.
    target = std::max(0.0, std::min(rows, overlay->bounds().size.height - f.maxY()));
    // Starts zero high just under the field; the animation grows it to target.
    tableView_->setFrame({f.origin.x, f.maxY(), f.size.width, 0});
    overlay->addSubview(tableView_);
    if (auto d = pullDelegate()) d->pullDownTextFieldDidShow(*this);
  } else {
    // The field goes back to its old superview at once, at the converted point, and clearing
    // preSuperView_ marks the list closed; the table shrinks to 0 and the overlay stays until the
    // completion below.
    auto home = preSuperView();
    if (!home) return;
    gfx::Point place = overlay->convertPoint(center(), home.get());
    home->addSubview(self);
    setCenter(place);
    preSuperView_.reset();
  }
  // Runs before the animation starts, with the direction.
  if (simShowListBlock_) simShowListBlock_(show);
  std::weak_ptr<SimPullDownTextField> weakSelf = self;
  // The table's height (target, or 0 when closing), the triangle's flip and the overlay's dim
  // animate together over kAnimationDuration.
  ui::ViewAnimation::animate(
      fnd::Seconds(kAnimationDuration),
      [&] {
        gfx::Rect list = tableView_->frame();
        tableView_->setFrame({list.origin.x, list.origin.y, list.size.width, target});
        triangleLayer_->setTransform(show ? gfx::AffineTransform::scale(1, -1) : gfx::AffineTransform::identity());
        overlay->setBackgroundColor(show ? gfx::Color::black().withAlpha(0.3) : gfx::Color::clear());
      },
      [weakSelf, show](bool) {
        auto self = weakSelf.lock();
        // Nothing to do after opening. After a close, a list reopened before the animation ended
        // keeps its overlay, and no close is reported.
        if (!self || show || self->isListShown()) return;
        if (auto overlay = self->overlayView_.lock()) overlay->removeFromSuperview();
        if (auto d = self->pullDelegate()) d->pullDownTextFieldDidClose(*self);
      });
}

std::size_t SimPullDownTextField::numberOfRows(ui::TableView&, std::size_t) { return dataList_.size(); }

// Each row is as high as the field, matching the row count × field height that showList uses for
// the list.
std::optional<double> SimPullDownTextField::heightForRow(ui::TableView&, ui::IndexPath) {
  return bounds().size.height;
}

std::shared_ptr<ui::TableViewCell> SimPullDownTextField::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCell(kCellIdentifier, indexPath);
  const auto& label = cell->textLabel();
  label->setFont(font());
  // A row past the end of dataList_ shows empty text rather than reading out of range.
  label->setText(indexPath.row < dataList_.size() ? dataList_[indexPath.row] : "");
  // selectedIndex_ of −1 matches no row, so nothing is checked until a choice is made.
  bool chosen = static_cast<long>(indexPath.row) == selectedIndex_;
  cell->setAccessoryType(chosen ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
  label->setTextColor(chosen ? highlightedColor_.value_or(gfx::Color::black()) : gfx::Color::gray());
  return cell;
}

void SimPullDownTextField::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
  long index = static_cast<long>(indexPath.row);
  auto delegate = pullDelegate();
  // Only an answer of true vetoes; an empty optional or false lets the choice through.
  if (delegate && delegate->pullDownTextFieldWillSelectIndex(*this, index).value_or(false)) {
    showList(false, true);
    return;
  }
  // Stored before closing, so the next open checks this row.
  selectedIndex_ = index;
  // An index past the end of the list clears the text.
  setText(index < static_cast<long>(dataList_.size()) ? dataList_[static_cast<std::size_t>(index)] : "");
  if (delegate) delegate->pullDownTextFieldDidSelectIndex(*this, index);
  showList(false, true);
}
