/*
 * Tests Device through its process-wide instance, so values set here persist into later tests
 * unless a test puts them back. The tests cover the model following the screen, the host defaults,
 * interface emulation and the identifier format.
 */
#include "ui/Device.h"

#include <gtest/gtest.h>

#include "fnd/Regex.h"

namespace ui {
namespace {

TEST(DeviceTest, ModelFollowsTheScreensIdiom) {
  Screen::setMain(ScreenClass::iPhone5);
  EXPECT_EQ(Device::current().model(), "iPhone");
  EXPECT_EQ(Device::current().userInterfaceIdiom(), UserInterfaceIdiom::Phone);
  Screen::setMain(ScreenClass::iPad);
  EXPECT_EQ(Device::current().model(), "iPad");
}

TEST(DeviceTest, SystemVersionIsTheScreens) {
  Screen::main().setSystemVersion("8.4");
  EXPECT_EQ(Device::current().systemVersion(), "8.4");
}

TEST(DeviceTest, HardwareMachineDefaultsToTheHostAndCanBeSet) {
  auto& device = Device::current();
  EXPECT_FALSE(device.hardwareMachine().empty());
  device.setHardwareMachine("iPhone7,2");
  EXPECT_EQ(device.hardwareMachine(), "iPhone7,2");
  device.setHardwareMachine(std::nullopt);
  // After clearing, the value falls back to the host's machine name again.
  EXPECT_NE(device.hardwareMachine(), "iPhone7,2");
}

TEST(DeviceTest, PhoneInterfacesAreAbsentOnLinuxUntilEmulated) {
  auto& device = Device::current();
  // This relies on the Linux host having no interfaces with these names.
  EXPECT_EQ(device.ipv4Address("en0"), std::nullopt);
  EXPECT_EQ(device.ipv4Address("pdp_ip0"), std::nullopt);
  device.setInterfaceAddress("en0", "192.168.1.20");
  EXPECT_EQ(device.ipv4Address("en0"), "192.168.1.20");
  // Storing nullopt hides the interface, and the host is not asked again.
  device.setInterfaceAddress("en0", std::nullopt);
  EXPECT_EQ(device.ipv4Address("en0"), std::nullopt);
}

TEST(DeviceTest, LoopbackIsReadFromTheHost) {
  // No value was set for "lo", so the host's loopback address is read.
  EXPECT_EQ(Device::current().ipv4Address("lo"), "127.0.0.1");
}

TEST(DeviceTest, IdentifiersAreDistinctUuidsAndCanBeRemoved) {
  auto& device = Device::current();
  auto uuid = fnd::Regex::make("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  auto advertising = device.advertisingIdentifier();
  auto vendor = device.identifierForVendor();
  ASSERT_TRUE(advertising && vendor);
  EXPECT_TRUE(uuid->matches(*advertising)) << *advertising;
  EXPECT_TRUE(uuid->matches(*vendor)) << *vendor;
  // The two identifiers are hashed with different purposes, so they differ.
  EXPECT_NE(*advertising, *vendor);

  device.setAdvertisingIdentifier(std::nullopt);
  // This test leaves the advertising identifier null for any test that runs after it.
  EXPECT_EQ(device.advertisingIdentifier(), std::nullopt);
}

}  // namespace
}  // namespace ui
