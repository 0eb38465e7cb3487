/*
 * Each method holds mutex_ for its whole body. Because channels_ is keyed by channel id, adding a
 * channel that is already bound rebinds it instead of keeping a second entry.
 */
#include "tools/demo-server/DemoDevices.h"

void DemoDevices::addDevice(const std::string& mobile, const Device& device) {
  std::lock_guard lock(mutex_);
  channels_[device.channelId] = {mobile, device.userId};
}

void DemoDevices::dropDevicesOf(const std::string& mobile) {
  std::lock_guard lock(mutex_);
  std::erase_if(channels_, [&](const auto& channel) { return channel.second.mobile == mobile; });
}

std::vector<DemoDevices::Device> DemoDevices::devicesOf(const std::string& mobile) const {
  std::lock_guard lock(mutex_);
  std::vector<Device> devices;
  for (const auto& [channelId, binding] : channels_) {
    if (binding.mobile == mobile) devices.push_back({channelId, binding.userId});
  }
  return devices;
}
