#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fnd/Date.h"
#include "ui/PickerView.h"
#include "ui/View.h"

namespace ui {
class Label;
class Toolbar;
}  // namespace ui

// The kit's date and time picker: a white panel, Cancel and Done above wheels of the
// caller's columns (0 year, 1 month, 2 day, 3 hour, 4 minute), each followed by its unit
// character. The choice stays between the minimum and the maximum: rows before the minimum
// are drawn pale, and a choice outside the range is turned back to the limit. Reports only
// through its blocks; showing and removing the panel is the caller's business.
class SimDatePicker : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  enum Column { Year = 0, Month = 1, Day = 2, Hour = 3, Minute = 4 };
  static constexpr double kToolbarHeight = 44;

  // A panel of the frame's width without columns.
  static std::shared_ptr<SimDatePicker> initWithFrame(const gfx::Rect& frame);
  // Screen-wide; without a minimum the minimum is now, without a maximum the first moment of
  // the year fifty years after the minimum's.
  static std::shared_ptr<SimDatePicker> initWithDateLables(std::vector<int> columns,
                                                           std::optional<fnd::Date> minDate,
                                                           std::optional<fnd::Date> maxDate);
  explicit SimDatePicker(const gfx::Rect& frame);
  ~SimDatePicker() override;

  const std::vector<int>& dateLables() const { return columns_; }
  std::optional<fnd::Date> minLimitDate() const { return minDate_; }
  std::optional<fnd::Date> maxLimitDate() const { return maxDate_; }
  std::optional<fnd::Date> scrollToDate() const { return scrollToDate_; }
  // Turns the wheels to the date (to now when none) and reports it as a selection.
  void setScrollToDate(std::optional<fnd::Date> date);

  void setCancelBlock(std::function<void()> block) { cancelBlock_ = std::move(block); }
  void setDoneBlock(std::function<void()> block) { doneBlock_ = std::move(block); }
  // The texts of the chosen rows, one per column, in column order.
  void setDidSelectDateBlock(std::function<void(const std::vector<std::string>&)> block) {
    didSelectDateBlock_ = std::move(block);
  }

  // The date the wheels show; none while a needed list (the years, the days) is empty.
  std::optional<fnd::Date> dateFromSelectedRow() const;
  // Whether the row is drawn as choosable: only the minimum limits months, days, hours and
  // minutes here (a later choice is turned back when made).
  bool canSelectRow(std::size_t row, std::size_t component) const;
  const std::shared_ptr<ui::PickerView>& pickerView() const { return picker_; }
  const std::shared_ptr<ui::Toolbar>& toolbar() const { return toolbar_; }

  // Done: reports the selection, then runs the done block. Cancel runs the cancel block.
  void doDone();
  void doCancel();

  std::size_t numberOfComponents(ui::PickerView&) override { return columns_.size(); }
  std::size_t numberOfRows(ui::PickerView&, std::size_t component) override;
  std::optional<double> widthForComponent(ui::PickerView&, std::size_t component) override;
  std::shared_ptr<ui::View> viewForRow(ui::PickerView&, std::size_t row, std::size_t component,
                                       std::shared_ptr<ui::View> reusing) override;
  void didSelectRow(ui::PickerView&, std::size_t row, std::size_t component) override;

  std::string className() const override { return "SimDatePicker"; }

 private:
  using Values = std::map<int, std::string>;
  void setUp();
  void setMinLimitDate(fnd::Date date);
  void setMaxLimitDate(fnd::Date date);
  void rebuildYears();
  void addUnitLabels();
  // The row of a column type that shows the date's value.
  long rowOfDate(const Values& values, int type) const;
  std::optional<std::string> valueForLb(int type) const;
  void updateDayCount();
  // Turns every column to the limit's rows.
  void moveToLimit(const Values& limit);
  void didSelectDate();

  std::shared_ptr<ui::Toolbar> toolbar_;
  std::shared_ptr<ui::PickerView> picker_;
  std::vector<int> columns_;
  std::optional<fnd::Date> minDate_;
  std::optional<fnd::Date> maxDate_;
  std::optional<fnd::Date> scrollToDate_;
  Values minValues_;
  Values maxValues_;
  std::map<int, std::vector<std::string>> rowLists_;
  std::map<int, long> chosenRows_;
  std::function<void()> cancelBlock_;
  std::function<void()> doneBlock_;
  std::function<void(const std::vector<std::string>&)> didSelectDateBlock_;
};
