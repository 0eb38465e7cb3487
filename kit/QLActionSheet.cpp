/*
 * Builds and runs the bottom action sheet. make assembles a clear, tappable backdrop and a panel
 * holding the title view and a table served by the sheet itself. showWithItemsBlocl stores the
 * blocks and lets the caller fill items_. show then sizes the title and table, adds the sheet to
 * the key window and the shown list, and slides the panel up. dismiss slides it down and detaches
 * only when that animation completes; dismissAll detaches every listed sheet at once.
 */
#include "kit/QLActionSheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fnd/ShownList.h"
#include "gfx/Font.h"
#include "kit/QLActionSheetCell.h"
#include "ui/Application.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

const char* const kActionSheetCellIdentifier = "QLActionSheetCell";

// The sheets in a window now; each leaves the list when it leaves its window.
fnd::ShownList<QLActionSheet>& shownActionSheets() {
  // Heap-allocated and never deleted, so the list lasts through static destruction.
  static auto* sheets = new fnd::ShownList<QLActionSheet>();
  return *sheets;
}

gfx::Rect actionSheetKeyWindowBounds() {
  auto window = ui::Application::shared().keyWindow();
  return window ? window->bounds() : ui::Screen::main().bounds();
}

}  // namespace

std::shared_ptr<QLActionSheet> QLActionSheet::showWithItemBlock(const ItemBlock& itemBlock,
                                                                SelectedBlock selectedBlock,
                                                                DismissBlock dismissBlock) {
  auto sheet = make();
  sheet->showWithItemsBlocl(itemBlock, std::move(selectedBlock), std::move(dismissBlock));
  return sheet;
}

std::shared_ptr<QLActionSheet> QLActionSheet::make(const gfx::Rect& frame) {
  auto sheet = std::make_shared<QLActionSheet>(frame);
  double width = sheet->bounds().size.width;
  auto& backdrop = sheet->backgroundView_;
  backdrop = std::make_shared<ui::View>(sheet->bounds());
  backdrop->setBackgroundColor(gfx::Color::clear());
  std::weak_ptr<QLActionSheet> weakSheet = sheet;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The handler holds the sheet weakly, so the backdrop's recognizer does not keep the sheet alive
  // in a cycle.
  tap->addTarget(weakSheet, [weakSheet](ui::GestureRecognizer&) {
    if (auto strong = weakSheet.lock()) strong->didClickBackgroundView();
  });
  backdrop->addGestureRecognizer(tap);
  sheet->addSubview(backdrop);

  auto& panel = sheet->containerView_;
  // The panel starts just below the screen with zero height; show sets its real height.
  panel = std::make_shared<ui::View>(gfx::Rect{0, ui::Screen::main().bounds().size.height, width, 0});
  panel->setBackgroundColor(gfx::Color::whiteColor().withAlpha(0.96));
  panel->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);

  sheet->titleView_ = std::make_shared<ui::View>();
  sheet->titleView_->setBackgroundColor(gfx::Color::clear());
  auto& label = sheet->titleLabel_;
  label = std::make_shared<ui::Label>();
  label->setNumberOfLines(0);
  label->setFont(gfx::Font::systemFont(15));
  label->setTextColor(gfx::Color::rgb(51, 51, 51));
  label->setTextAlignment(gfx::TextAlignment::Center);
  sheet->titleView_->addSubview(label);
  panel->addSubview(sheet->titleView_);

  auto& table = sheet->selectionTableView_;
  table = std::make_shared<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::Plain);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setBackgroundColor(gfx::Color::clear());
  // The sheet serves as both data source and delegate; dequeued cells come from
  // QLActionSheetCell::make through the registered identifier.
  table->setDataSource(sheet);
  table->setDelegate(sheet);
  table->registerCell(kActionSheetCellIdentifier,
                      [](const std::string& identifier) { return QLActionSheetCell::make(identifier); });
  panel->addSubview(table);
  sheet->addSubview(panel);
  return sheet;
}

QLActionSheet::QLActionSheet(const gfx::Rect&) : ui::View(actionSheetKeyWindowBounds()) {}

void QLActionSheet::showWithItemsBlocl(const ItemBlock& itemBlock, SelectedBlock selectedBlock,
                                       DismissBlock dismissBlock) {
  didSelectedBlock_ = std::move(selectedBlock);
  didDismissBlock_ = std::move(dismissBlock);
  // items_ is not cleared first, so filling the same sheet twice adds to its earlier rows.
  if (itemBlock) itemBlock(items_);
  show();
}

void QLActionSheet::show() {
  double width = bounds().size.width;
  long rows = items_.count();
  bool hasTitle = !items_.itemsTitle().empty();
  if (hasTitle) {
    titleView_->setHidden(false);
    titleLabel_->setText(items_.itemsTitle());
    // The title wraps within 15 points of each side; 13 points of padding above and below make the
    // view 26 taller than the text.
    gfx::Size fit = titleLabel_->sizeThatFits({width - 30, 1e9});
    titleView_->setFrame({0, 0, width, fit.height + 26});
    titleLabel_->setFrame({(width - fit.width) / 2, 13, fit.width, fit.height});
  } else {
    titleView_->setHidden(true);
    titleView_->setFrame({0, 0, width, 0});
  }
  // At most four rows show: 6 items give 4 × 54 + 6 = 222 points, 2 items give 114. Scrolling
  // turns on only past four rows.
  double tableHeight = static_cast<double>(std::min<long>(rows, kVisibleRows)) * kRowHeight + 6;
  selectionTableView_->setFrame({0, titleView_->frame().maxY(), width, tableHeight});
  // Without a title, a 10-point top inset pushes the first row down instead.
  selectionTableView_->setContentInset({hasTitle ? 0.0 : 10.0, 0, 0, 0});
  selectionTableView_->setScrollEnabled(rows > kVisibleRows);
  selectionTableView_->reloadData();
  double panelHeight = titleView_->frame().size.height + tableHeight;
  // The panel is put back below the screen on every show, so each slide starts off screen.
  containerView_->setFrame({0, ui::Screen::main().bounds().size.height, width, panelHeight});

  auto window = ui::Application::shared().keyWindow();
  // With no key window the sheet is neither added nor listed, yet the animation still runs.
  if (window) {
    window->addSubview(sharedAs<QLActionSheet>());
    shownActionSheets().add(sharedAs<QLActionSheet>());
  }
  setHidden(false);
  double windowHeight = window ? window->bounds().size.height : ui::Screen::main().bounds().size.height;
  // The backdrop darkens to 40% black as the panel rises to sit flush with the window's bottom
  // edge.
  ui::ViewAnimation::animate(fnd::Seconds(kAnimationDuration), [this, windowHeight, panelHeight] {
    backgroundView_->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    auto frame = containerView_->frame();
    frame.origin.y = windowHeight - panelHeight;
    containerView_->setFrame(frame);
  });
}

void QLActionSheet::dismiss() {
  // The completion captures self, so the sheet survives until it has left its window and the shown
  // list, even if nothing else holds it.
  auto self = sharedAs<QLActionSheet>();
  ui::ViewAnimation::animate(
      fnd::Seconds(kAnimationDuration),
      [this] {
        backgroundView_->setBackgroundColor(gfx::Color::black().withAlpha(0));
        auto frame = containerView_->frame();
        frame.origin.y = ui::Screen::main().bounds().size.height;
        containerView_->setFrame(frame);
      },
      [self](bool) {
        self->setHidden(true);
        self->removeFromSuperview();
        shownActionSheets().forget(self.get());
      });
}

void QLActionSheet::dismissAll() {
  shownActionSheets().closeAll([](QLActionSheet& sheet) {
    sheet.setHidden(true);
    sheet.removeFromSuperview();
  });
}

// The dismiss block runs before the closing animation starts.
void QLActionSheet::didClickBackgroundView() {
  if (didDismissBlock_) didDismissBlock_();
  dismiss();
}

std::size_t QLActionSheet::numberOfRows(ui::TableView&, std::size_t) {
  return static_cast<std::size_t>(items_.count());
}

std::shared_ptr<ui::TableViewCell> QLActionSheet::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = std::static_pointer_cast<QLActionSheetCell>(
      table.dequeueReusableCell(kActionSheetCellIdentifier, indexPath));
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  long row = static_cast<long>(indexPath.row);
  // A row past the item count gets the dequeued cell with no new item or block.
  if (row < items_.count()) {
    cell->setSheetItem(items_.itemsArray()[static_cast<std::size_t>(row)]);
    // The block holds the sheet weakly and captures the row. shouldDismiss is read from items_ at
    // tap time, and the selected block runs before any dismiss.
    std::weak_ptr<QLActionSheet> weakSheet = sharedAs<QLActionSheet>();
    cell->setDidSelectBlock([weakSheet, row] {
      auto sheet = weakSheet.lock();
      if (!sheet) return;
      if (sheet->didSelectedBlock_) sheet->didSelectedBlock_(row);
      if (sheet->items_.itemsArray()[static_cast<std::size_t>(row)].shouldDismiss) sheet->dismiss();
    });
  }
  return cell;
}
