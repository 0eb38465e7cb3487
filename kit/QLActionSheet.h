#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/QLActionSheetItems.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace ui {
class Label;
}  // namespace ui

// The app's bottom sheet of choices: an optional title over full-width buttons (54-pt rows,
// four visible, the rest scrolling) that slides up over a darkening backdrop on the key
// window. The window keeps the sheet while it shows; it leaves the window at the end of
// its closing animation. A tap on the backdrop runs the dismiss block and closes; a row
// runs the selected block and closes only when its item says so.
class QLActionSheet : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 54;
  static constexpr double kAnimationDuration = 0.2;
  static constexpr int kVisibleRows = 4;

  using ItemBlock = std::function<void(QLActionSheetItemsProtocol&)>;
  using SelectedBlock = std::function<void(long index)>;
  using DismissBlock = std::function<void()>;

  // Makes a sheet as large as the key window, fills and shows it.
  static std::shared_ptr<QLActionSheet> showWithItemBlock(const ItemBlock& itemBlock, SelectedBlock selectedBlock,
                                                          DismissBlock dismissBlock = {});

  // The frame given is replaced by the key window's bounds.
  static std::shared_ptr<QLActionSheet> make(const gfx::Rect& frame = {});
  explicit QLActionSheet(const gfx::Rect& frame = {});

  void showWithItemsBlocl(const ItemBlock& itemBlock, SelectedBlock selectedBlock, DismissBlock dismissBlock);
  void show();
  void dismiss();
  void didClickBackgroundView();
  // Takes every sheet on screen out of its window at once, running neither block: nothing
  // was chosen. The app's root calls it when a sign-in ends.
  static void dismissAll();

  const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
  const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
  const std::shared_ptr<ui::View>& titleView() const { return titleView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::TableView>& selectionTableView() const { return selectionTableView_; }
  QLActionSheetItems& items() { return items_; }

  std::size_t numberOfRows(ui::TableView&, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }

  std::string className() const override { return "QLActionSheet"; }

 private:
  std::shared_ptr<ui::View> backgroundView_;
  std::shared_ptr<ui::View> containerView_;
  std::shared_ptr<ui::View> titleView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::TableView> selectionTableView_;
  QLActionSheetItems items_;
  SelectedBlock didSelectedBlock_;
  DismissBlock didDismissBlock_;
};
