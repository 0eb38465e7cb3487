/*
 * Clears Device's private interface list while holding Device's own mutex_.
 */
#include "ui-testing/DeviceTestAccess.h"

#include <mutex>

#include "ui/Device.h"

namespace ui {

void DeviceTestAccess::forgetInterfaceAddresses(Device& device) {
  std::lock_guard lock(device.mutex_);
  device.interfaces_.clear();
}

}  // namespace ui
