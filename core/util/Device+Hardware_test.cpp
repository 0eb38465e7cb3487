/*
 * Checks four things: the hardware-code table, that device facts are read once per process and
 * then kept, that interface addresses are not kept, and how screen sizes map to a screen class.
 * Suites named FreshProcess hold only when they are the first in the process to ask for their
 * facts, because the statics they read cannot be reset. They set the fake device's values first
 * and then ask.
 */
#include "core/util/Device+Hardware.h"

#include <gtest/gtest.h>

#include "core/util/Device+UIConfigure.h"
#include "ui/Device.h"
#include "ui/Screen.h"

namespace {

TEST(DeviceHardwareTest, MarketingNames) {
  struct Case {
    const char* code;
    const char* name;
  } cases[] = {
      {"iPhone7,2", "iPhone 6"},         {"iPhone7,1", "iPhone 6 Plus"},
      {"iPhone8,4", "iPhone SE"},        {"iPad4,5", "iPad Mini Retina (Cellular)"},
      {"x86_64", "iOS x86_64 Simulator"}, {"iPhone9,1", "iPhone9,1"},
      {"", ""},
  };
  // Codes not in the table, such as "iPhone9,1" and the empty code, come back unchanged.
  for (const auto& c : cases) EXPECT_EQ(ql_marketingNameOfHardwareCode(c.code), c.name);
}

// The device's facts are read once a process: these tests must ask first.
TEST(DeviceHardwareFreshProcessTest, FactsAreKeptFromTheFirstAsk) {
  auto& device = ui::Device::current();
  device.setHardwareMachine("iPhone7,2");
  device.setAdvertisingIdentifier("6D92078A-8246-4BA4-AE5B-76104861E7DC");
  ui::Screen::main().setSystemVersion("8.4");
  EXPECT_EQ(platformString(device), "iPhone 6");
  EXPECT_EQ(ql_platform(device), "iPhone7,2");
  EXPECT_EQ(IDFA(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
  EXPECT_EQ(systemVersion(), "8.4");
  // What the fake application answers is not asserted; only that the kept answer does not change.
  bool calls = canMakePhoneCalls();

  // None of these new values is seen, because each fact below was already fixed by the first ask
  // above.
  device.setHardwareMachine("iPad4,1");
  device.setAdvertisingIdentifier(std::nullopt);
  ui::Screen::main().setSystemVersion("9.3");
  EXPECT_EQ(platformString(device), "iPhone 6");
  EXPECT_EQ(IDFA(), "6D92078A-8246-4BA4-AE5B-76104861E7DC");
  EXPECT_EQ(systemVersion(), "8.4");
  EXPECT_EQ(canMakePhoneCalls(), calls);
}

TEST(DeviceHardwareFreshProcessTest, NoAdvertisingIdentifierIsTheEmptyText) {
  // Both identifiers are cleared before the first ask, so the kept values are "".
  ui::Device::current().setAdvertisingIdentifier(std::nullopt);
  ui::Device::current().setIdentifierForVendor(std::nullopt);
  EXPECT_EQ(IDFA(), "");
  EXPECT_EQ(IDFV(), "");
}

TEST(DeviceHardwareTest, InterfaceAddressesAreReadOnEachCall) {
  auto& device = ui::Device::current();
  // Nothing has set the cellular interface yet, so its address is absent.
  EXPECT_EQ(ipAddressCell(), std::nullopt);
  device.setInterfaceAddress("en0", "10.0.0.7");
  EXPECT_EQ(ipAddressWIFI(), "10.0.0.7");
  // The changed address shows on the next call, which proves it is read each time.
  device.setInterfaceAddress("en0", "10.0.0.8");
  EXPECT_EQ(ipAddressWIFI(), "10.0.0.8");
  device.setInterfaceAddress("pdp_ip0", "100.64.1.2");
  EXPECT_EQ(ipAddressCell(), "100.64.1.2");
}

TEST(DeviceHardwareFreshProcessTest, PadAndModelPerScreenClass) {
  ui::Screen::setMain(ui::ScreenClass::iPad);
  EXPECT_TRUE(isPad());
  EXPECT_EQ(modelName(), "iPad");
}

// 375×812 counts as iPhone6 by its width. 360×640 matches nothing and falls back to iPhone4.
// 568.000001 is within the 0.00001 tolerance of 568, so it counts as iPhone5.
TEST(DeviceUIConfigureTest, ScreenClassPerScreenSize) {
  struct Case {
    ui::UserInterfaceIdiom idiom;
    gfx::Size size;
    const char* text;
  } cases[] = {
      {ui::UserInterfaceIdiom::Phone, {320, 480}, "iPhone4"},
      {ui::UserInterfaceIdiom::Phone, {320, 568}, "iPhone5"},
      {ui::UserInterfaceIdiom::Phone, {375, 667}, "iPhone6"},
      {ui::UserInterfaceIdiom::Phone, {414, 736}, "iPhone6P"},
      {ui::UserInterfaceIdiom::Phone, {375, 812}, "iPhone6"},
      {ui::UserInterfaceIdiom::Phone, {360, 640}, "iPhone4"},
      {ui::UserInterfaceIdiom::Phone, {320, 568.000001}, "iPhone5"},
      {ui::UserInterfaceIdiom::Pad, {768, 1024}, "iPad"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ql_UIConfigPlatformStringFor(c.idiom, c.size), c.text) << c.size.width << "x" << c.size.height;
}

TEST(DeviceUIConfigureFreshProcessTest, EachScreenClassOfTheDevice) {
  struct Case {
    ui::ScreenClass screenClass;
    const char* text;
  } cases[] = {
      {ui::ScreenClass::iPhone4, "iPhone4"},     {ui::ScreenClass::iPhone5, "iPhone5"},
      {ui::ScreenClass::iPhone6, "iPhone6"},     {ui::ScreenClass::iPhone6Plus, "iPhone6P"},
      {ui::ScreenClass::iPad, "iPad"},
  };
  // Each case switches the main screen and asks the uncached form, so all five classes can be
  // checked in one process.
  for (const auto& c : cases) {
    ui::Screen::setMain(c.screenClass);
    auto& device = ui::Device::current();
    EXPECT_EQ(ql_UIConfigPlatformStringFor(device.userInterfaceIdiom(), ui::Screen::main().bounds().size),
              c.text);
  }
  ui::Screen::setMain(ui::ScreenClass::iPhone5);
  // This is the first call of the cached form, so the iPhone5 screen decides its answer for the
  // process.
  EXPECT_EQ(ql_UIConfigPlatformString(ui::Device::current()), "iPhone5");
  ui::Screen::setMain(ui::ScreenClass::iPad);
  EXPECT_EQ(ql_UIConfigPlatformString(ui::Device::current()), "iPhone5");  // decided once
}

}  // namespace
