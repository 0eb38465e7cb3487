#pragma once

namespace ui {

class Device;

// What tests reach of the device and the app never calls.
struct DeviceTestAccess {
  // Every interface's name is read from the host again.
  static void forgetInterfaceAddresses(Device& device);
};

}  // namespace ui
