/*
 * Checks the binding rules through one sequence of calls on a single DemoDevices.
 */
#include "tools/demo-server/DemoDevices.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoDevicesTest, AChannelIsKeptOnceForTheParentWhoAddedItLastAndDroppedWithHerSignOut) {
  DemoDevices devices;
  devices.addDevice("13812345678", {"c1", "u1"});
  // The repeated add leaves one entry, since the map is keyed by channel id.
  devices.addDevice("13812345678", {"c1", "u1"});
  devices.addDevice("13812345678", {"c2", "u2"});
  EXPECT_EQ(devices.devicesOf("13812345678"),
            (std::vector<DemoDevices::Device>{{"c1", "u1"}, {"c2", "u2"}}));
  // Bound again by the next parent: the channel is his, with the ids he sent.
  devices.addDevice("13712345678", {"c1", "u3"});
  // Rebinding c1 takes it from the first parent, so only c2 stays hers.
  EXPECT_EQ(devices.devicesOf("13812345678"), (std::vector<DemoDevices::Device>{{"c2", "u2"}}));
  EXPECT_EQ(devices.devicesOf("13712345678"), (std::vector<DemoDevices::Device>{{"c1", "u3"}}));
  // Dropping one parent's devices leaves the other parent's channel, rebound from her, in place.
  devices.dropDevicesOf("13812345678");
  EXPECT_TRUE(devices.devicesOf("13812345678").empty());
  EXPECT_EQ(devices.devicesOf("13712345678"), (std::vector<DemoDevices::Device>{{"c1", "u3"}}));
  EXPECT_TRUE(devices.devicesOf("13600000000").empty());
}

}  // namespace
