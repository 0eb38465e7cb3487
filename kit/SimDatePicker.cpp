/*
 * A date-and-time picker: a toolbar with cancel and done buttons above a wheel whose columns are
 * chosen from Year, Month, Day, Hour and Minute. Each column type keeps a list of row texts and a
 * chosen row. Limits and dates are split into the same five digit strings by one fixed formatter,
 * and a selection becomes a date again by joining the chosen texts and parsing them.
 * initWithDateLables builds the view, sets the limits (which build the year list), reloads and
 * adds unit labels; setScrollToDate then picks rows, and a selection outside the limits is moved
 * to the limit it crossed.
 */
#include "kit/SimDatePicker.h"

#include <algorithm>

#include "fnd/Calendar.h"
#include "fnd/DateFormatter.h"
#include "fnd/Log.h"
#include "kit/SimCommonData.h"
#include "kit/SimPickerPanel.h"
#include "kit/SimCommonTool.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"

namespace {

// Tint and title colour of the toolbar buttons.
const gfx::Color kBarColor = gfx::Color::rgb(70, 183, 137);
// Text colour of rows that canSelectRow rejects.
const gfx::Color kPaleColor = gfx::Color::rgb(230, 230, 230);
// Unit label i gets tag 10 + i.
constexpr int kUnitLabelTagBase = 10;

// Gregorian digits in the POSIX locale, so the cut positions hold whatever the user's
// calendar and numbering are; the device's zone, as every date the user sees.
const fnd::DateFormatter& valueFormatter() {
  // Built once and shared by dateValues and dateFromSelectedRow, so splitting and joining use the
  // same twelve-digit layout.
  static const fnd::DateFormatter formatter("yyyyMMddHHmm", fnd::Calendar::defaultTimeZone(), "en_US_POSIX");
  return formatter;
}

// Cuts the twelve digits by position: 201703050830 gives Year "2017", Month "03", Day "05", Hour
// "08", Minute "30".
std::map<int, std::string> dateValues(fnd::Date date) {
  std::string text = valueFormatter().format(date);
  // Shorter text gives an empty map, which the callers treat as missing values.
  if (text.size() < 12) return {};
  return {{SimDatePicker::Year, text.substr(0, 4)},  {SimDatePicker::Month, text.substr(4, 2)},
          {SimDatePicker::Day, text.substr(6, 2)},   {SimDatePicker::Hour, text.substr(8, 2)},
          {SimDatePicker::Minute, text.substr(10, 2)}};
}

// Empty text counts as 0, which is how missing limit values are read.
int number(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

// Pads to two digits: 7 gives "07" and 12 stays "12".
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Both ends are included: 1 to 12 gives twelve rows.
std::vector<std::string> numberedRows(int from, int to) {
  std::vector<std::string> rows;
  for (int v = from; v <= to; ++v) rows.push_back(twoDigits(v));
  return rows;
}

// The suffix shown beside each column; an unknown type gets none.
std::string unitText(int type) {
  switch (type) {
    case SimDatePicker::Year: return "年";
    case SimDatePicker::Month: return "月";
    case SimDatePicker::Day: return "日";
    case SimDatePicker::Hour: return "时";
    case SimDatePicker::Minute: return "分";
    default: return "";
  }
}

// Used both for the wheel's column widths and for placing the unit labels, so the two stay
// aligned.
double columnWidth(int type) { return type == SimDatePicker::Year ? 80 : 60; }

bool isVersion7OrLater() { return SimCommonData::systemFloatVersion() >= 7; }

// A clear 1-pt-wide label wrapped as a bar item; from 7 on, two of them flank the buttons.
std::shared_ptr<ui::BarButtonItem> clearSpacerItem() {
  auto label = std::make_shared<ui::Label>(gfx::Rect{0, 0, 1, 44});
  label->setBackgroundColor(gfx::Color::clear());
  return std::make_shared<ui::BarButtonItem>(label);
}

}  // namespace

SimDatePicker::SimDatePicker(const gfx::Rect& frame) : ui::View(frame) {}

SimDatePicker::~SimDatePicker() { fnd::log("dealloc"); }

// setUp runs only once the picker is owned by a shared pointer, because it takes a weak reference
// to itself through sharedAs.
std::shared_ptr<SimDatePicker> SimDatePicker::initWithFrame(const gfx::Rect& frame) {
  auto picker = std::make_shared<SimDatePicker>(frame);
  picker->setUp();
  return picker;
}

void SimDatePicker::setUp() {
  setBackgroundColor(gfx::Color::whiteColor());
  double width = bounds().size.width;
  toolbar_ = std::make_shared<ui::Toolbar>(gfx::Rect{0, 0, width, kToolbarHeight});
  // The button actions hold the picker weakly, so the toolbar the picker owns does not keep the
  // picker alive; a tap after it is gone does nothing.
  std::weak_ptr<SimDatePicker> weakSelf = sharedAs<SimDatePicker>();
  auto cancel = ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::Cancel, [weakSelf](ui::BarButtonItem&) {
    if (auto self = weakSelf.lock()) self->doCancel();
  });
  auto done = ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::Done, [weakSelf](ui::BarButtonItem&) {
    if (auto self = weakSelf.lock()) self->doDone();
  });
  gfx::TextAttributes titleAttributes;
  titleAttributes.font = gfx::Font::systemFont(18);
  titleAttributes.color = kBarColor;
  for (auto& item : {cancel, done}) {
    item->setTintColor(kBarColor);
    item->setTitleTextAttributes(titleAttributes);
  }
  auto flexible = ui::BarButtonItem::systemItem(ui::BarButtonSystemItem::FlexibleSpace);
  if (isVersion7OrLater()) {
    toolbar_->setItems({clearSpacerItem(), cancel, flexible, done, clearSpacerItem()});
  } else {
    toolbar_->setItems({cancel, flexible, done});
  }
  addSubview(toolbar_);

  picker_ = addPanelWheel(*this, kToolbarHeight);

  // These lists never change; Day is built by updateDayCount and Year by rebuildYears.
  rowLists_[Month] = numberedRows(1, 12);
  rowLists_[Hour] = numberedRows(0, 23);
  rowLists_[Minute] = numberedRows(0, 59);
}

std::shared_ptr<SimDatePicker> SimDatePicker::initWithDateLables(std::vector<int> columns,
                                                                 std::optional<fnd::Date> minDate,
                                                                 std::optional<fnd::Date> maxDate) {
  // Full screen width; the height of 10 is only a starting value.
  auto picker = initWithFrame({0, 0, ui::Screen::main().bounds().size.width, 10});
  picker->columns_ = std::move(columns);
  // With no minimum given, the lower limit is the present moment.
  fnd::Date minimum = minDate.value_or(fnd::Date::now());
  picker->setMinLimitDate(minimum);
  if (maxDate) {
    picker->setMaxLimitDate(*maxDate);
  } else {
    // With no maximum, the limit is the start of the year 50 years after the minimum's: a minimum
    // in 2017 gives "2067" parsed with "yyyy", or the minimum itself if parsing fails.
    long minYear = number(SimCommonTool::stringFromDate(minimum, "yyyy"));
    auto firstMoment = SimCommonTool::dateFromString(std::to_string(minYear + 50), "yyyy");
    picker->setMaxLimitDate(firstMoment.value_or(minimum));
  }
  // Reloaded after both limits are set, so the year list is already complete.
  picker->picker_->reloadAllComponents();
  picker->addUnitLabels();
  return picker;
}

// Centres the row of columns in the view and puts each unit label over its column, right-aligned
// so the suffix sits at the column's right end.
void SimDatePicker::addUnitLabels() {
  double total = 0;
  for (int type : columns_) total += columnWidth(type);
  double width = bounds().size.width;
  // An extra offset per column index, larger from 7 on.
  double step = isVersion7OrLater() ? 4 : 2;
  double before = 0;
  gfx::Rect wheel = picker_->frame();
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    int type = columns_[i];
    auto label = std::make_shared<ui::Label>(gfx::Rect{0, 0, columnWidth(type), 20});
    label->setText(unitText(type));
    label->setTextAlignment(gfx::TextAlignment::Right);
    label->setFont(gfx::Font::systemFont(18));
    label->setTextColor(gfx::Color::black());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTag(kUnitLabelTagBase + static_cast<int>(i));
    // Example on 320 pt with Year, Month, Day from 7 on: total 200, margin 60, so x is 55, then 60
    // + 80 - 5 + 4 = 139, then 60 + 140 - 5 + 8 = 203.
    double x = (width - total) / 2 + before - 5 + static_cast<double>(i) * step;
    // Vertically centred on the wheel: its y plus half of its height minus the label's 20 pt.
    label->setFrame({x, wheel.origin.y + (wheel.size.height - 20) / 2, columnWidth(type), 20});
    addSubview(label);
    before += columnWidth(type);
  }
}

// Years are rebuilt only once both limits exist, so the two setters can be called in either order.
void SimDatePicker::setMinLimitDate(fnd::Date date) {
  minDate_ = date;
  minValues_ = dateValues(date);
  if (maxDate_) rebuildYears();
}

void SimDatePicker::setMaxLimitDate(fnd::Date date) {
  maxDate_ = date;
  maxValues_ = dateValues(date);
  if (minDate_) rebuildYears();
}

// One row per year from the minimum's year to the maximum's, both included; if the maximum's year
// is lower, the list is empty.
void SimDatePicker::rebuildYears() {
  std::vector<std::string> years;
  for (int y = number(minValues_[Year]); y <= number(maxValues_[Year]); ++y) years.push_back(std::to_string(y));
  rowLists_[Year] = std::move(years);
}

// Without a date, the present moment is used.
void SimDatePicker::setScrollToDate(std::optional<fnd::Date> date) {
  scrollToDate_ = date;
  // Rows are set only for the shown columns; out-of-range rows are clamped later by valueForLb and
  // didSelectDate.
  Values values = dateValues(date.value_or(fnd::Date::now()));
  for (int type : columns_) chosenRows_[type] = rowOfDate(values, type);
  updateDayCount();
  picker_->reloadAllComponents();
  didSelectDate();
}

// Maps a value to its row: the year's offset from the minimum year, month and day from 1-based to
// 0-based ("03" gives row 2), hour and minute as they are; a missing type gives row 0.
long SimDatePicker::rowOfDate(const Values& values, int type) const {
  auto it = values.find(type);
  if (it == values.end()) return 0;
  int v = number(it->second);
  switch (type) {
    // A year before the minimum gives a negative row.
    case Year: return v - number(minValues_.count(Year) ? minValues_.at(Year) : "");
    case Month:
    case Day: return v - 1;
    default: return v;
  }
}

// The text at a type's chosen row, row 0 when none is chosen; empty when the type has no rows.
std::optional<std::string> SimDatePicker::valueForLb(int type) const {
  auto list = rowLists_.find(type);
  if (list == rowLists_.end() || list->second.empty()) return std::nullopt;
  auto chosen = chosenRows_.find(type);
  long row = chosen == chosenRows_.end() ? 0 : chosen->second;
  // Keeps the row inside the list, so a stale or negative row still yields a text.
  row = std::clamp(row, 0L, static_cast<long>(list->second.size()) - 1);
  return list->second[static_cast<std::size_t>(row)];
}

// Needs all five types, shown or not: a type without rows (Day before updateDayCount, Year without
// both limits) yields no date.
std::optional<fnd::Date> SimDatePicker::dateFromSelectedRow() const {
  std::string text;
  for (int type : {Year, Month, Day, Hour, Minute}) {
    auto value = valueForLb(type);
    if (!value) return std::nullopt;
    text += *value;
  }
  return valueFormatter().parse(text);
}

// Rebuilds the day list for the chosen year and month once both have been chosen.
void SimDatePicker::updateDayCount() {
  if (!chosenRows_.count(Year) || !chosenRows_.count(Month)) return;
  auto year = valueForLb(Year);
  auto month = valueForLb(Month);
  if (!year || !month) return;
  int y = number(*year);
  int days = 31;
  switch (number(*month)) {
    case 4: case 6: case 9: case 11: days = 30; break;
    // Gregorian leap rule: 2016 and 2000 give 29 days, 1900 gives 28.
    case 2: days = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0 ? 29 : 28; break;
    default: break;
  }
  rowLists_[Day] = numberedRows(1, days);
  auto day = chosenRows_.find(Day);
  // Keeps the chosen day inside the new list: day 31 (row 30) becomes row 29 when April is chosen.
  if (day != chosenRows_.end() && day->second >= days) day->second = days - 1;
}

// Decides whether a row is shown as selectable; unknown columns and rows are not.
bool SimDatePicker::canSelectRow(std::size_t row, std::size_t component) const {
  if (component >= columns_.size()) return false;
  int type = columns_[component];
  auto list = rowLists_.find(type);
  if (list == rowLists_.end() || row >= list->second.size()) return false;
  int v = number(list->second[row]);
  auto limit = [&](const Values& values, int t) { return number(values.count(t) ? values.at(t) : ""); };
  auto chosen = [&](int t) { auto value = valueForLb(t); return value ? number(*value) : -1; };
  // Years are checked against both limits; other columns are checked only against the minimum, and
  // only while every larger unit chosen equals the minimum's.
  if (type == Year) return v >= limit(minValues_, Year) && v <= limit(maxValues_, Year);
  // Example with a minimum of 2017-03-05: with 2017 chosen, months before 03 are pale; with 2018
  // chosen, every month is normal. A larger unit that has no value reads -1 and so never matches.
  if (chosen(Year) != limit(minValues_, Year)) return true;
  if (type == Month) return v >= limit(minValues_, Month);
  if (chosen(Month) != limit(minValues_, Month)) return true;
  if (type == Day) return v >= limit(minValues_, Day);
  if (chosen(Day) != limit(minValues_, Day)) return true;
  if (type == Hour) return v >= limit(minValues_, Hour);
  if (chosen(Hour) != limit(minValues_, Hour)) return true;
  if (type == Minute) return v >= limit(minValues_, Minute);
  return true;
}

// 0 rows for a column index past the list or a type without rows.
std::size_t SimDatePicker::numberOfRows(ui::PickerView&, std::size_t component) {
  if (component >= columns_.size()) return 0;
  auto list = rowLists_.find(columns_[component]);
  return list == rowLists_.end() ? 0 : list->second.size();
}

// Indexes past the column list get 60.
std::optional<double> SimDatePicker::widthForComponent(ui::PickerView&, std::size_t component) {
  return component < columns_.size() ? columnWidth(columns_[component]) : 60;
}

std::shared_ptr<ui::View> SimDatePicker::viewForRow(ui::PickerView&, std::size_t row, std::size_t component,
                                                    std::shared_ptr<ui::View> reusing) {
  auto label = panelRowLabel(reusing);
  // operator[] inserts an empty list for a type that has none, and the row then shows empty text.
  const auto& list = rowLists_[columns_[component]];
  label->setText(row < list.size() ? list[row] : "");
  label->setTextColor(canSelectRow(row, component) ? gfx::Color::black() : kPaleColor);
  return label;
}

// Records the row, then reloads so colours and the day count follow the new choice before the date
// is checked.
void SimDatePicker::didSelectRow(ui::PickerView&, std::size_t row, std::size_t component) {
  if (component >= columns_.size()) return;
  int type = columns_[component];
  chosenRows_[type] = static_cast<long>(row);
  // Only year and month change the number of days.
  if (type == Year || type == Month) updateDayCount();
  picker_->reloadAllComponents();
  auto chosen = dateFromSelectedRow();
  // A date before the minimum or after the maximum moves every column to that limit's rows.
  if (chosen && minDate_ && *chosen < *minDate_) {
    moveToLimit(minValues_);
  } else if (chosen && maxDate_ && *chosen > *maxDate_) {
    moveToLimit(maxValues_);
  }
  didSelectDate();
}

// Puts every shown column on the limit's rows, rebuilding the day list first so the Day row
// exists, then scrolls the wheel to them with animation.
void SimDatePicker::moveToLimit(const Values& limit) {
  for (int type : columns_) chosenRows_[type] = rowOfDate(limit, type);
  updateDayCount();
  picker_->reloadAllComponents();
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    // Negative rows, such as a year before the minimum, are shown as row 0.
    picker_->selectRow(static_cast<std::size_t>(std::max(0L, chosenRows_[columns_[c]])), c, true);
  }
}

// Brings the wheel in line with each column's clamped chosen row, then reports the shown values in
// column order, for example {"2017", "03", "05"}; a column without rows reports an empty string.
void SimDatePicker::didSelectDate() {
  std::vector<std::string> values;
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    int type = columns_[c];
    auto list = rowLists_.find(type);
    if (list != rowLists_.end() && !list->second.empty()) {
      auto chosen = chosenRows_.find(type);
      long row = std::clamp(chosen == chosenRows_.end() ? 0L : chosen->second, 0L, static_cast<long>(list->second.size()) - 1);
      // Selects only when the wheel differs, so a matching wheel is left untouched.
      if (picker_->selectedRow(c) != row) picker_->selectRow(static_cast<std::size_t>(row), c, true);
    }
    values.push_back(valueForLb(type).value_or(""));
  }
  if (didSelectDateBlock_) didSelectDateBlock_(values);
}

// The current values are reported once more before the done block runs.
void SimDatePicker::doDone() {
  didSelectDate();
  if (doneBlock_) doneBlock_();
}

// Cancelling reports no values, only calls the cancel block when one is set.
void SimDatePicker::doCancel() {
  if (cancelBlock_) cancelBlock_();
}
