#include "tools/demo-server/DemoDevices.h"

#include <algorithm>

void DemoDevices::addDevice(const std::string& mobile, const Device& device) {
  std::lock_guard lock(mutex_);
  auto& devices = devices_[mobile];
  if (std::find(devices.begin(), devices.end(), device) == devices.end()) devices.push_back(device);
}

void DemoDevices::dropDevicesOf(const std::string& mobile) {
  std::lock_guard lock(mutex_);
  devices_.erase(mobile);
}

std::vector<DemoDevices::Device> DemoDevices::devicesOf(const std::string& mobile) const {
  std::lock_guard lock(mutex_);
  auto it = devices_.find(mobile);
  return it == devices_.end() ? std::vector<Device>{} : it->second;
}
