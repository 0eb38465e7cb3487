/*
 * Builds the panel's toolbar and wheel, then answers the wheel's data source and delegate calls by
 * calling the caller's blocks, with fixed fallbacks when a block is unset. Panels come from
 * initWithTitle, which runs setUp after make_shared so that sharedAs can supply the weak self the
 * buttons capture. Every wheel selection and Done go through didSelectRowAndCol. Done then runs
 * the finish block, while Cancel runs only the cancel block.
 */
#include "kit/SimPickerView.h"

#include <algorithm>

#include "kit/SimCommonData.h"
#include "kit/SimPickerPanel.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"

namespace {
const gfx::Color kButtonTint = gfx::Color::rgb(100, 220, 220);

// A blank toolbar item of the given width.
std::shared_ptr<ui::BarButtonItem> fixedSpace(double width) {
  auto item = ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::FixedSpace);
  item->setWidth(width);
  return item;
}
}  // namespace

SimPickerView::SimPickerView(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<SimPickerView> SimPickerView::initWithTitle(const std::string& title) {
  // The height of 0 is replaced in setUp once the wheel is added: 44 + 216 = 260.
  auto panel = std::make_shared<SimPickerView>(gfx::Rect{0, 0, ui::Screen::main().bounds().size.width, 0});
  panel->setUp(title);
  return panel;
}

void SimPickerView::setUp(const std::string& title) {
  setBackgroundColor(gfx::Color::whiteColor());
  double width = bounds().size.width;
  toolbar_ = std::make_shared<ui::Toolbar>(gfx::Rect{0, 0, width, kToolbarHeight});
  toolbar_->setBackgroundColor(gfx::Color::rgb(244, 244, 244));
  // The buttons hold a weak pointer, so they do not keep the panel alive; a tap after the panel is
  // gone does nothing.
  std::weak_ptr<SimPickerView> weakSelf = sharedAs<SimPickerView>();
  auto cancel = ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::Cancel, [weakSelf](ui::BarButtonItem&) {
    if (auto self = weakSelf.lock()) self->dismissToCancel();
  });
  auto done = ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::Done, [weakSelf](ui::BarButtonItem&) {
    if (auto self = weakSelf.lock()) self->dismissToFinish();
  });
  cancel->setTintColor(kButtonTint);
  done->setTintColor(kButtonTint);
  // From system 7 on, a 10-pt spacer sits at each end, which moves Cancel from x 0 to x 10.
  bool modern = SimCommonData::systemFloatVersion() >= 7;
  std::vector<std::shared_ptr<ui::BarButtonItem>> items;
  if (modern) items.push_back(fixedSpace(10));
  items.push_back(cancel);
  items.push_back(ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::FlexibleSpace));
  // A title adds itself and a second flexible space, so it sits centred between Cancel and Done.
  // That gives 3 items, 5 with a title, and 2 more on a modern system.
  if (!title.empty()) {
    auto label = std::make_shared<ui::Label>(gfx::Rect{0, 11, width - 100, 21});
    label->setText(title);
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::systemFont(14));
    label->setTextColor(gfx::Color::rgb(102, 102, 102));
    label->sizeToFit();
    items.push_back(std::make_shared<ui::BarButtonItem>(label));
    items.push_back(ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::FlexibleSpace));
  }
  items.push_back(done);
  if (modern) items.push_back(fixedSpace(10));
  toolbar_->setItems(items);
  addSubview(toolbar_);

  picker_ = addPanelWheel(*this, kToolbarHeight);
}

std::vector<long> SimPickerView::selectedRows() const {
  std::vector<long> rows;
  // The count comes from the picker, which in turn asks numberOfComponents below.
  for (std::size_t c = 0; c < picker_->numberOfComponents(); ++c) rows.push_back(picker_->selectedRow(c));
  return rows;
}

std::vector<std::string> SimPickerView::selectedContents() const {
  std::vector<std::string> contents;
  auto rows = selectedRows();
  for (std::size_t c = 0; c < rows.size(); ++c) {
    contents.push_back(contentForColWithRow_ ? contentForColWithRow_(static_cast<long>(c), rows[c]) : "");
  }
  return contents;
}

void SimPickerView::scrollToRows(const std::vector<long>& rows, bool animated) {
  for (std::size_t c = 0; c < rows.size(); ++c) {
    // A negative entry leaves that column where it is.
    if (rows[c] >= 0) picker_->selectRow(static_cast<std::size_t>(rows[c]), c, animated);
  }
}

void SimPickerView::dismissToFinish() {
  // The selection block runs before the finish block, so the finish block sees the same choice
  // reported.
  didSelectRowAndCol();
  if (finishBlock_) finishBlock_(*this);
}

void SimPickerView::dismissToCancel() {
  if (cancelBlock_) cancelBlock_();
}

void SimPickerView::didSelectRowAndCol() {
  if (selecteBlock_) selecteBlock_(*this);
}

std::size_t SimPickerView::numberOfComponents(ui::PickerView&) {
  // A negative count is clamped to 0 before the unsigned conversion, which would otherwise turn -1
  // into a huge size.
  return numberOfCol_ ? static_cast<std::size_t>(std::max(0, numberOfCol_())) : 0;
}

std::size_t SimPickerView::numberOfRows(ui::PickerView&, std::size_t component) {
  return numberOfRowForCol_ ? static_cast<std::size_t>(std::max(0, numberOfRowForCol_(static_cast<long>(component))))
                            : 0;
}

std::optional<double> SimPickerView::widthForComponent(ui::PickerView&, std::size_t component) {
  // Unset, each column is 60 wide.
  return widthForCol_ ? widthForCol_(static_cast<long>(component)) : 60;
}

std::shared_ptr<ui::View> SimPickerView::viewForRow(ui::PickerView&, std::size_t row, std::size_t component,
                                                    std::shared_ptr<ui::View> reusing) {
  auto label = panelRowLabel(reusing);
  label->setText(contentForColWithRow_
                     ? contentForColWithRow_(static_cast<long>(component), static_cast<long>(row))
                     : "");
  return label;
}

// Each user selection, whatever its row or column, runs the selection block.
void SimPickerView::didSelectRow(ui::PickerView&, std::size_t, std::size_t) { didSelectRowAndCol(); }
