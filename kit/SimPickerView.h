#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/PickerView.h"
#include "ui/View.h"

namespace ui {
class Toolbar;
}  // namespace ui

// A screen-wide panel: Cancel, an optional title and Done above a wheel picker whose
// columns, rows, widths and texts all come from blocks. It keeps no choice of its own (the
// wheels hold it) and leaves showing and hiding the panel to its caller.
class SimPickerView : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  static constexpr double kToolbarHeight = 44;

  static std::shared_ptr<SimPickerView> initWithTitle(const std::string& title);
  explicit SimPickerView(const gfx::Rect& frame);

  const std::shared_ptr<ui::PickerView>& pickerView() const { return picker_; }
  const std::shared_ptr<ui::Toolbar>& toolbar() const { return toolbar_; }
  // The selected row of every column, and its text ("" without a text block).
  std::vector<long> selectedRows() const;
  std::vector<std::string> selectedContents() const;
  // Row i of the list in column i.
  void scrollToRows(const std::vector<long>& rows, bool animated);

  // Unset: 60 wide, no columns, no rows, empty texts.
  void setWidthForCol(std::function<double(long)> block) { widthForCol_ = std::move(block); }
  void setNumberOfCol(std::function<int()> block) { numberOfCol_ = std::move(block); }
  void setNumberOfRowForCol(std::function<int(long)> block) { numberOfRowForCol_ = std::move(block); }
  void setContentForColWithRow(std::function<std::string(long, long)> block) {
    contentForColWithRow_ = std::move(block);
  }
  // Done runs the selection block, then this one.
  void setFinishBlock(std::function<void(SimPickerView&)> block) { finishBlock_ = std::move(block); }
  // Every selection, and Done.
  void setSelecteBlock(std::function<void(SimPickerView&)> block) { selecteBlock_ = std::move(block); }
  void setCancelBlock(std::function<void()> block) { cancelBlock_ = std::move(block); }

  void dismissToFinish();
  void dismissToCancel();

  std::size_t numberOfComponents(ui::PickerView&) override;
  std::size_t numberOfRows(ui::PickerView&, std::size_t component) override;
  std::optional<double> widthForComponent(ui::PickerView&, std::size_t component) override;
  std::shared_ptr<ui::View> viewForRow(ui::PickerView&, std::size_t row, std::size_t component,
                                       std::shared_ptr<ui::View> reusing) override;
  void didSelectRow(ui::PickerView&, std::size_t row, std::size_t component) override;

  std::string className() const override { return "SimPickerView"; }

 private:
  void setUp(const std::string& title);
  void didSelectRowAndCol();

  std::shared_ptr<ui::Toolbar> toolbar_;
  std::shared_ptr<ui::PickerView> picker_;
  std::function<double(long)> widthForCol_;
  std::function<int()> numberOfCol_;
  std::function<int(long)> numberOfRowForCol_;
  std::function<std::string(long, long)> contentForColWithRow_;
  std::function<void(SimPickerView&)> finishBlock_;
  std::function<void(SimPickerView&)> selecteBlock_;
  std::function<void()> cancelBlock_;
};
