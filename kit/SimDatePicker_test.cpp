/*
 * Tests for the date picker, each run in Beijing time with a zh_CN locale, an iPhone 5 screen and
 * a manual clock fixed at the moment in kMarch15Noon, so "now" and the default limits are known in
 * advance. Most tests build a year, month and day picker through make, which records every
 * reported selection in reported. They turn the wheels with setScrollToDate or userSelectRow and
 * then check row counts, selected rows, row colours and reports. Later tests cover the toolbar
 * blocks, release, hour and minute columns alone, and the layout under two system versions.
 */
#include "kit/SimDatePicker.h"

#include <gtest/gtest.h>

#include "fnd/Calendar.h"
#include "fnd/Clock.h"
#include "fnd/DateFormatter.h"
#include "fnd/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Toolbar.h"
#include "ui/TouchDriver.h"
#include "ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// 2016-03-15 12:00 in Beijing.
constexpr double kMarch15Noon = 1458014400;

class SimDatePickerTest : public ::testing::Test {
 protected:
  // Zone, locale and screen are set before each test so parsing, formatting and the 320-point
  // screen width hold in every case.
  void SetUp() override {
    fnd::Calendar::setDefaultTimeZone("Asia/Shanghai");
    fnd::Calendar::setDefaultLocale("zh_CN");
    ui::Screen::setMain(ui::ScreenClass::iPhone5);
  }
  // Parses in the default zone set in SetUp; dereferences the result, so the text must match the
  // pattern.
  static fnd::Date at(const std::string& text) { return *fnd::DateFormatter("yyyy-MM-dd HH:mm").parse(text); }
  static std::string text(std::optional<fnd::Date> date) {
    return date ? fnd::DateFormatter("yyyy-MM-dd HH:mm").format(*date) : "none";
  }
  // Builds a year, month and day picker and records every reported selection. It puts the picker
  // in a visible key window, as a shown panel would be.
  std::shared_ptr<SimDatePicker> make(std::optional<fnd::Date> min, std::optional<fnd::Date> max) {
    auto picker = SimDatePicker::initWithDateLables({0, 1, 2}, min, max);
    picker->setDidSelectDateBlock([this](const Texts& values) { reported.push_back(values); });
    window->addSubview(picker);
    window->makeKeyAndVisible();
    return picker;
  }
  // Asks the picker view for the row's view. A view that is not a label gives an empty text here,
  // and a clear colour in rowColor.
  std::string rowText(SimDatePicker& picker, std::size_t row, std::size_t component) {
    auto label = std::dynamic_pointer_cast<ui::Label>(picker.pickerView()->viewForRow(row, component));
    return label ? label->text() : "";
  }
  gfx::Color rowColor(SimDatePicker& picker, std::size_t row, std::size_t component) {
    auto label = std::dynamic_pointer_cast<ui::Label>(picker.pickerView()->viewForRow(row, component));
    return label ? label->textColor() : gfx::Color::clear();
  }

  fnd::ManualClock& clock = fnd::useManualClock(kMarch15Noon);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
  std::vector<Texts> reported;
};

// With no limits, the maximum is the first moment of 2066, fifty years after 2016. That gives 51
// year rows, 2016 through 2066. The frame is the 320-point screen width by 44 toolbar plus 216
// wheel points.
TEST_F(SimDatePickerTest, WithoutLimitsFiftyYearsFromNow) {
  auto picker = make(std::nullopt, std::nullopt);
  EXPECT_EQ(picker->frame(), (gfx::Rect{0, 0, 320, 260}));
  EXPECT_EQ(text(picker->minLimitDate()), "2016-03-15 12:00");
  EXPECT_EQ(text(picker->maxLimitDate()), "2066-01-01 00:00");
  EXPECT_EQ(picker->pickerView()->numberOfRows(0), 51u);
  EXPECT_EQ(picker->pickerView()->numberOfRows(1), 12u);
  // No day list before a date is shown: no chosen date yet.
  EXPECT_EQ(picker->pickerView()->numberOfRows(2), 0u);
  EXPECT_EQ(text(picker->dateFromSelectedRow()), "none");

  picker->setScrollToDate(std::nullopt);  // now
  EXPECT_EQ(picker->pickerView()->numberOfRows(2), 31u);
  EXPECT_EQ(reported, (std::vector<Texts>{{"2016", "03", "15"}}));
  // Day 15 sits at row 14, since day rows start at 1 on row 0.
  EXPECT_EQ(picker->pickerView()->selectedRow(2), 14);
  // Only year, month and day columns are shown, so the time is midnight.
  EXPECT_EQ(text(picker->dateFromSelectedRow()), "2016-03-15 00:00");
}

// Starting on January 31 and turning to February shrinks the day list to the month's length and
// moves the day to its last row. 2100 is not a leap year (a multiple of 100 but not of 400); 2000
// is (a multiple of 400).
TEST_F(SimDatePickerTest, FebruaryHasTheDaysOfItsYear) {
  struct Case {
    const char* shown;
    std::size_t days;
    Texts values;
  } cases[] = {
      {"2016-01-31 10:00", 29, {"2016", "02", "29"}},
      {"2100-01-31 10:00", 28, {"2100", "02", "28"}},
      {"2000-01-31 10:00", 29, {"2000", "02", "29"}},
  };
  for (const auto& c : cases) {
    reported.clear();
    // Each case builds a fresh picker and removes it from the window at the end of the loop.
    auto picker = make(at("2000-01-01 00:00"), at("2100-12-31 00:00"));
    picker->setScrollToDate(at(c.shown));
    picker->pickerView()->userSelectRow(1, 1);
    EXPECT_EQ(picker->pickerView()->numberOfRows(2), c.days) << c.shown;
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), c.values) << c.shown;
    EXPECT_EQ(picker->pickerView()->selectedRow(2), static_cast<long>(c.days) - 1);
    picker->removeFromSuperview();
  }
}

// February 2016 lies before the 2016-03-31 minimum, so every wheel turns back to the minimum. The
// year goes to row 0 (2016 is the first year), March to row 2 and day 31 to row 30. Exactly one
// report is made, carrying the limit's values.
TEST_F(SimDatePickerTest, AChoiceBeforeTheMinimumTurnsBack) {
  auto picker = make(at("2016-03-31 12:00"), std::nullopt);
  picker->setScrollToDate(at("2016-04-15 08:00"));
  reported.clear();
  picker->pickerView()->userSelectRow(1, 1);  // February 2016
  EXPECT_EQ(reported, (std::vector<Texts>{{"2016", "03", "31"}}));
  EXPECT_EQ(picker->pickerView()->numberOfRows(2), 31u);
  EXPECT_EQ(picker->pickerView()->selectedRow(0), 0);
  EXPECT_EQ(picker->pickerView()->selectedRow(1), 2);
  EXPECT_EQ(picker->pickerView()->selectedRow(2), 30);
}

TEST_F(SimDatePickerTest, AChoiceAfterTheMaximumTurnsBack) {
  // Without a minimum, the minimum is the clock's 2016-03-15, so 2017 is a valid year. December
  // 2017 passes the 2017-06-15 maximum and turns back to June (row 5), day 15 (row 14).
  auto picker = make(std::nullopt, at("2017-06-15 00:00"));
  picker->setScrollToDate(at("2017-05-20 00:00"));
  reported.clear();
  picker->pickerView()->userSelectRow(11, 1);  // December 2017
  EXPECT_EQ(reported, (std::vector<Texts>{{"2017", "06", "15"}}));
  EXPECT_EQ(picker->pickerView()->selectedRow(1), 5);
  EXPECT_EQ(picker->pickerView()->selectedRow(2), 14);
}

// In the minimum's year, January and February are pale; March, the minimum's own month, stays
// black. In 2017 no month is pale. Choosing 2017 keeps April 15.
TEST_F(SimDatePickerTest, MonthsBeforeTheMinimumArePaleOnlyInTheMinimumYear) {
  const auto pale = gfx::Color::rgb(230, 230, 230);
  auto picker = make(at("2016-03-31 12:00"), std::nullopt);
  picker->setScrollToDate(at("2016-04-15 08:00"));
  struct Row {
    std::size_t row;
    gfx::Color color;
  } minimumYear[] = {{0, pale}, {1, pale}, {2, gfx::Color::black()}, {3, gfx::Color::black()}};
  for (auto& r : minimumYear) {
    EXPECT_EQ(rowText(*picker, r.row, 1), r.row == 0 ? "01" : r.row == 1 ? "02" : r.row == 2 ? "03" : "04");
    EXPECT_EQ(rowColor(*picker, r.row, 1), r.color) << r.row;
  }
  picker->pickerView()->userSelectRow(1, 0);  // 2017
  for (std::size_t row : {0u, 1u, 2u}) EXPECT_EQ(rowColor(*picker, row, 1), gfx::Color::black()) << row;
  EXPECT_EQ(reported.back(), (Texts{"2017", "04", "15"}));
}

TEST_F(SimDatePickerTest, DoneReportsThenRunsItsBlockAndCancelOnlyItsOwn) {
  auto picker = make(std::nullopt, std::nullopt);
  picker->setScrollToDate(at("2020-07-08 09:10"));
  std::vector<std::string> calls;
  picker->setDidSelectDateBlock([&](const Texts& v) { calls.push_back("select " + v[0] + v[1] + v[2]); });
  picker->setDoneBlock([&] { calls.push_back("done"); });
  picker->setCancelBlock([&] { calls.push_back("cancel"); });
  // Lays out the window before the toolbar's item views are looked up and tapped.
  window->layoutIfNeeded();
  const auto& items = picker->toolbar()->items();
  // Item 3 reports the selection and then runs the done block; item 1 runs only the cancel block.
  ui::TouchDriver::tap(*picker->toolbar()->viewForItem(*items[3]));
  ui::TouchDriver::tap(*picker->toolbar()->viewForItem(*items[1]));
  EXPECT_EQ(calls, (std::vector<std::string>{"select 20200708", "done", "cancel"}));
  EXPECT_TRUE(picker->superview());  // the caller removes it
}

TEST_F(SimDatePickerTest, ReleasingThePickerIsLogged) {
  fnd::LogCapture capture;
  // The returned picker is never kept, so it is destroyed at the end of the statement and logs
  // once.
  SimDatePicker::initWithDateLables({3, 4}, std::nullopt, std::nullopt);
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"dealloc"}));
}

TEST_F(SimDatePickerTest, HoursAndMinutesAloneChooseNoDate) {
  // Never added to a window. With only hour and minute columns, the report carries two texts.
  // There is no year or day list, so no date can be built.
  auto picker = SimDatePicker::initWithDateLables({3, 4}, std::nullopt, std::nullopt);
  picker->setDidSelectDateBlock([this](const Texts& values) { reported.push_back(values); });
  picker->setScrollToDate(at("2016-05-01 07:45"));
  EXPECT_EQ(reported, (std::vector<Texts>{{"07", "45"}}));
  EXPECT_EQ(text(picker->dateFromSelectedRow()), "none");
}

// The toolbar and the unit labels follow the system version, read once per process.
struct VersionCase {
  const char* version;
  std::size_t items;
  std::vector<double> unitX;
};

// Shares the fixture's setup and runs once per VersionCase.
class SimDatePickerVersionFreshProcessTest : public SimDatePickerTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(SimDatePickerVersionFreshProcessTest, ToolbarAndUnitLabels) {
  // Set before the picker is built, so the picker's toolbar and labels follow this version.
  ui::Screen::main().setSystemVersion(GetParam().version);
  auto picker = make(std::nullopt, std::nullopt);
  EXPECT_EQ(picker->toolbar()->items().size(), GetParam().items);
  EXPECT_EQ(picker->toolbar()->frame(), (gfx::Rect{0, 0, 320, 44}));
  EXPECT_EQ(picker->pickerView()->frame(), (gfx::Rect{0, 44, 320, 216}));
  const char* units[] = {"年", "月", "日"};
  for (int i = 0; i < 3; ++i) {
    // The unit labels are tagged 10, 11 and 12 for year, month and day. All sit at y 142; the year
    // label is 80 wide and the others 60. Only the x positions differ between versions.
    auto label = std::dynamic_pointer_cast<ui::Label>(picker->viewWithTag(10 + i));
    ASSERT_TRUE(label) << i;
    EXPECT_EQ(label->text(), units[i]);
    EXPECT_EQ(label->frame(), (gfx::Rect{GetParam().unitX[i], 142, i == 0 ? 80.0 : 60.0, 20}));
  }
}

// Names each instance by the version's first character.
INSTANTIATE_TEST_SUITE_P(Versions, SimDatePickerVersionFreshProcessTest,
                         ::testing::Values(VersionCase{"9.3", 5, {55, 139, 203}},
                                           VersionCase{"6.1", 3, {55, 137, 199}}),
                         [](const auto& info) { return info.param.version[0] == '9' ? "System9" : "System6"; });

}  // namespace
