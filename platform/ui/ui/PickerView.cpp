/*
 * Shows one PickerWheel per component. Components and rows are counted from the data source, while
 * widths and row views come from the delegate. Setting either one only marks the view for reload;
 * the first query or layout afterwards rebuilds the wheels, so each public reader calls
 * loadIfNeeded first. Layout centres the wheels with kComponentSpacing between them and frames the
 * selection band with hairlines. Selections a user makes, and wheels coming to rest, are reported
 * to the delegate; selectRow sets a wheel without reporting.
 */
#include "ui/PickerView.h"

#include "ui/Label.h"
#include "ui/PickerWheel.h"
#include "ui/Screen.h"

namespace ui {

PickerView::PickerView(const gfx::Rect& frame) : View(frame) {}

PickerView::~PickerView() = default;

// Held weakly. With no source, a rebuild makes zero components.
void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> d) {
  dataSource_ = std::move(d);
  needsReload_ = true;
  setNeedsLayout();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> d) {
  delegate_ = std::move(d);
  needsReload_ = true;
  setNeedsLayout();
}

void PickerView::loadIfNeeded() const {
  // The cast lets const readers build the wheels on first use.
  if (needsReload_) const_cast<PickerView*>(this)->rebuild();
}

std::size_t PickerView::numberOfComponents() const {
  loadIfNeeded();
  return wheels_.size();
}

void PickerView::setShowsSelectionIndicator(bool s) {
  showsIndicator_ = s;
  // The lines are made the first time they are shown; later calls only hide or show them.
  if (s && !topLine_) {
    for (auto* line : {&topLine_, &bottomLine_}) {
      *line = std::make_shared<View>();
      (*line)->setBackgroundColor(gfx::Color::rgb(200, 199, 204));
      (*line)->setUserInteractionEnabled(false);
      addSubview(*line);
    }
  }
  if (topLine_) {
    topLine_->setHidden(!s);
    bottomLine_->setHidden(!s);
  }
  setNeedsLayout();
}

std::size_t PickerView::numberOfRows(std::size_t component) const {
  loadIfNeeded();
  return component < wheels_.size() ? wheels_[component]->rowCount() : 0;
}

void PickerView::rebuild() {
  // Cleared first, because reloadComponent below calls loadIfNeeded and would otherwise rebuild
  // again.
  needsReload_ = false;
  auto source = dataSource();
  std::size_t count = source ? source->numberOfComponents(*this) : 0;
  // Removes surplus wheels from the end, so the remaining wheels keep their component numbers.
  while (wheels_.size() > count) {
    wheels_.back()->removeFromSuperview();
    wheels_.pop_back();
  }
  while (wheels_.size() < count) {
    auto wheel = std::make_shared<PickerWheel>(sharedAs<PickerView>(), wheels_.size());
    // Each wheel is its own scroll delegate.
    wheel->setDelegate(std::weak_ptr<ScrollViewDelegate>(wheel));
    // Inserting at the wheel count keeps the wheels at the lowest subview indices, beneath the
    // selection lines added with addSubview.
    insertSubview(wheel, wheels_.size());
    wheels_.push_back(wheel);
  }
  // Frames are set before the rows are loaded.
  placeWheels();
  for (std::size_t c = 0; c < count; ++c) reloadComponent(c);
}

void PickerView::reloadAllComponents() { rebuild(); }

void PickerView::reloadComponent(std::size_t component) {
  loadIfNeeded();
  if (component >= wheels_.size()) return;
  auto source = dataSource();
  wheels_[component]->reload(source ? source->numberOfRows(*this, component) : 0);
}

gfx::Rect PickerView::rectForComponent(std::size_t component) const {
  loadIfNeeded();
  std::size_t n = wheels_.size();
  if (component >= n) return {};
  double width = bounds().size.width;
  double spacing = kComponentSpacing * static_cast<double>(n - 1);
  auto delegate = this->delegate();
  std::vector<double> widths;
  double total = spacing;
  for (std::size_t c = 0; c < n; ++c) {
    auto own = delegate ? delegate->widthForComponent(const_cast<PickerView&>(*this), c) : std::nullopt;
    // A component without a delegate width gets an equal share of the width left after spacing.
    // With no delegate widths at all, the shares fill the bounds exactly and the first component
    // starts at x 0.
    widths.push_back(own.value_or((width - spacing) / static_cast<double>(n)));
    total += widths.back();
  }
  // When the delegate widths are larger than the bounds, x comes out negative and the row
  // overflows evenly on both sides.
  double x = (width - total) / 2;
  for (std::size_t c = 0; c < component; ++c) x += widths[c] + kComponentSpacing;
  return {x, 0, widths[component], bounds().size.height};
}

void PickerView::layoutSubviews() {
  if (needsReload_) rebuild();
  else placeWheels();
}

void PickerView::placeWheels() {
  for (std::size_t c = 0; c < wheels_.size(); ++c) wheels_[c]->setFrame(rectForComponent(c));
  if (topLine_) {
    // A hairline is one device pixel; at scale 2 that is 0.5 points.
    double hairline = 1 / Screen::main().scale();
    // The band of one row is centred vertically; the bottom line lies inside the band's lower
    // edge.
    double top = (bounds().size.height - kRowHeight) / 2;
    topLine_->setFrame({0, top, bounds().size.width, hairline});
    bottomLine_->setFrame({0, top + kRowHeight - hairline, bounds().size.width, hairline});
  }
}

void PickerView::selectRow(std::size_t row, std::size_t component, bool animated) {
  loadIfNeeded();
  // An unknown component is ignored.
  if (component < wheels_.size()) wheels_[component]->select(row, animated);
}

long PickerView::selectedRow(std::size_t component) const {
  loadIfNeeded();
  // -1 for an unknown component.
  return component < wheels_.size() ? wheels_[component]->selectedRow() : -1;
}

std::shared_ptr<View> PickerView::viewForRow(std::size_t row, std::size_t component) const {
  loadIfNeeded();
  return component < wheels_.size() ? wheels_[component]->viewForRow(row) : nullptr;
}

void PickerView::userSelectRow(std::size_t row, std::size_t component) {
  loadIfNeeded();
  // Out-of-range input is ignored. Unlike selectRow, this reports the choice to the delegate.
  if (component >= wheels_.size() || row >= wheels_[component]->rowCount()) return;
  wheels_[component]->select(row, false);
  if (auto d = delegate()) d->didSelectRow(*this, row, component);
}

void PickerView::wheelDidSettle(PickerWheel& wheel) {
  if (auto d = delegate()) d->didSelectRow(*this, static_cast<std::size_t>(wheel.selectedRow()), wheel.component());
}

std::shared_ptr<View> PickerView::rowView(std::size_t row, std::size_t component, std::shared_ptr<View> reusing) {
  auto delegate = this->delegate();
  if (!delegate) return nullptr;
  // The delegate's own view takes precedence over a title.
  if (auto view = delegate->viewForRow(*this, row, component, reusing)) return view;
  auto title = delegate->titleForRow(*this, row, component);
  // With no title, there is no view for the row.
  if (!title) return nullptr;
  // A reused view is kept only if it is a Label; otherwise a new label is made with a 21-point
  // font, centred.
  auto label = std::dynamic_pointer_cast<Label>(reusing);
  if (!label) {
    label = std::make_shared<Label>();
    label->setFont(gfx::Font::systemFont(21));
    label->setTextAlignment(gfx::TextAlignment::Center);
  }
  label->setText(*title);
  return label;
}

}  // namespace ui
