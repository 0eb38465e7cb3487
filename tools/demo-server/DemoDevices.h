#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The push ids each parent's devices were bound with: where the demo would send that
// parent's messages. A parent who signs out on a device drops its ids, so the device gets
// none of her messages while nobody is signed in there. Locked: the server's threads call in
// at once.
class DemoDevices {
 public:
  struct Device {
    std::string channelId;
    std::string userId;
    bool operator==(const Device&) const = default;
  };

  // Keeps the pair for the parent of `mobile`; a pair already kept is kept once.
  void addDevice(const std::string& mobile, const Device& device);
  void dropDevicesOf(const std::string& mobile);
  std::vector<Device> devicesOf(const std::string& mobile) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Device>> devices_;  // by the parent's mobile
};
