#pragma once
#include <map>
#include <memory>
#include <vector>

#include "ui/ScrollView.h"

namespace ui {

class PickerView;

// One column of a PickerView: a vertical scroll view of equal rows, inset so that the first
// and last row can reach the middle band, which keeps row views only for the rows in sight.
// Its own scroll delegate: a drag is made to come to rest on a row, and the picker hears when
// the row in the band has changed.
class PickerWheel : public ScrollView, public ScrollViewDelegate {
 public:
  PickerWheel(std::weak_ptr<PickerView> picker, std::size_t component);

  std::size_t component() const { return component_; }
  std::size_t rowCount() const { return rows_; }
  long selectedRow() const { return rows_ == 0 ? -1 : static_cast<long>(selected_); }
  // Keeps the selection within the new count and shows the rows again.
  void reload(std::size_t rows);
  void select(std::size_t row, bool animated);
  std::shared_ptr<View> viewForRow(std::size_t row) const;

  void layoutSubviews() override;
  std::string className() const override { return "PickerWheel"; }

  void scrollViewWillEndDragging(ScrollView&, gfx::Point velocity, gfx::Point& target) override;
  void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ScrollView&) override;

 protected:
  void contentOffsetDidChange() override { layoutRows(); }

 private:
  double bandInset() const;
  double offsetForRow(std::size_t row) const;
  std::size_t rowAtOffset(double y) const;
  void layoutRows();
  void settled();

  std::weak_ptr<PickerView> picker_;
  std::size_t component_;
  std::size_t rows_ = 0;
  std::size_t selected_ = 0;
  std::map<std::size_t, std::shared_ptr<View>> shown_;
  std::vector<std::shared_ptr<View>> pool_;
};

}  // namespace ui
