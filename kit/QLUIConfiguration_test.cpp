/*
 * Checks the typed readers of a QLUIConfig against one screen class per parameter. Fonts, numbers,
 * colours and pictures are looked up for the class set in SetUp, with entries chosen to fail,
 * half-parse or be absent for some classes. A separate table checks ql_floatValue's leading-number
 * parsing in single precision.
 */
#include <gtest/gtest.h>

#include "fnd/Bundle.h"
#include "gfx/Image.h"
#include "kit/Color+QLUIConfiguration.h"
#include "kit/Font+QLUIConfiguration.h"
#include "kit/Image+QLUIConfiguration.h"
#include "kit/Number+QLUIConfiguration.h"
#include "ui/Screen.h"
#include "QuillorBuildPaths.h"

namespace {

// The screen class is decided once per process, so each class is a case of its own.
struct UIConfigurationCase {
  ui::ScreenClass screenClass;
  gfx::Font font;
  double number;
  gfx::Color color;
  // Whether ql_imageWithConfig finds a picture for the class's entry.
  bool hasImage;
};

// The device's configuration name is worked out once a process, from the first screen it
// finds: each screen class needs a process of its own.
class QLUIConfigurationFreshProcessTest : public ::testing::TestWithParam<UIConfigurationCase> {
 protected:
  void SetUp() override {
    ui::Screen::setMain(GetParam().screenClass);
    fnd::Bundle::main().setResourcesDir(std::string(QUILLOR_TEST_SOURCE_DIR) + "/resources");
  }
};

TEST_P(QLUIConfigurationFreshProcessTest, LooksUpTheRunningScreenClass) {
  // A trailing "b" asks for the bold system font at that size, as the iPhone6 and iPhone6P cases
  // expect.
  const QLUIConfig fonts{{"iPhone4", "15"}, {"iPhone5", "16.5"}, {"iPhone6", "17b"}, {"iPhone6P", "18b"}};
  // "abc" reads as 0, and " 114px" reads as 114: leading space is skipped and trailing letters are
  // ignored.
  const QLUIConfig numbers{{"iPhone4", "12.5"}, {"iPhone5", "abc"}, {"iPhone6", "24"}, {"iPhone6P", " 114px"}};
  // Three hex spellings give the same blue; "zz" falls back to black.
  const QLUIConfig colors{{"iPhone4", "#27B8F4"}, {"iPhone5", "27b8f4"}, {"iPhone6", "FF27B8F4"}, {"iPhone6P", "zz"}};
  // A missing picture name and the iPad's empty name both give no picture.
  const QLUIConfig images{{"iPhone4", "backIcon"}, {"iPhone5", "no_such_picture"}, {"iPhone6", "hud_1"},
                          {"iPad", ""}};
  EXPECT_EQ(ql_fontWithConfig(fonts), GetParam().font);
  EXPECT_DOUBLE_EQ(ql_floatWithConfig(numbers), GetParam().number);
  EXPECT_EQ(ql_ColorWithConfig(colors), GetParam().color);
  EXPECT_EQ(ql_imageWithConfig(images) != nullptr, GetParam().hasImage);
}

// Indexes the array by the enum's integer value, so the order here must follow ui::ScreenClass's.
std::string uiConfigurationCaseName(const ::testing::TestParamInfo<UIConfigurationCase>& info) {
  static const char* const names[] = {"iPhone4", "iPhone5", "iPhone6", "iPhone6P", "iPad"};
  return names[static_cast<int>(info.param.screenClass)];
}

const gfx::Color kUIConfigurationBlue = gfx::Color::rgb(39, 184, 244);

INSTANTIATE_TEST_SUITE_P(
    ScreenClasses, QLUIConfigurationFreshProcessTest,
    ::testing::Values(
        UIConfigurationCase{ui::ScreenClass::iPhone4, gfx::Font::systemFont(15), 12.5, kUIConfigurationBlue, true},
        UIConfigurationCase{ui::ScreenClass::iPhone5, gfx::Font::systemFont(16.5), 0, kUIConfigurationBlue, false},
        UIConfigurationCase{ui::ScreenClass::iPhone6, gfx::Font::boldSystemFont(17), 24, kUIConfigurationBlue, true},
        UIConfigurationCase{ui::ScreenClass::iPhone6Plus, gfx::Font::boldSystemFont(18), 114, gfx::Color::black(),
                            false},
        // No entries at all: black, size 0, 0 and no picture.
        UIConfigurationCase{ui::ScreenClass::iPad, gfx::Font::systemFont(0), 0, gfx::Color::black(), false}),
    uiConfigurationCaseName);

TEST(QLUIConfigurationNumberTest, ReadsTheLeadingNumberInSinglePrecision) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5}, {"0", 0}, {"114", 114}, {"letters", 0}, {"", 0}, {"-3.5x", -3.5}, {"+7", 7}, {".25", 0.25},
      {"0.1", static_cast<double>(0.1f)},
  };
  // "0.1" must equal 0.1 as a float widened to double, which differs from the double 0.1, so the
  // reader parses in single precision.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ql_floatValue(c.text), c.value) << c.text;
}

}  // namespace
