#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The push service's record of the devices, as the demo keeps it: where it would send each
// parent's messages. A device's channel belongs to one parent, the one who added it last, as
// a push service sends to a channel by its one binding; a parent who signs out drops hers, so
// the device gets none of her messages while nobody is signed in there. Locked: the server's
// threads call in at once.
class DemoDevices {
 public:
  struct Device {
    std::string channelId;
    std::string userId;
    bool operator==(const Device&) const = default;
  };

  // The channel becomes the parent's of `mobile`, taken from any other parent.
  void addDevice(const std::string& mobile, const Device& device);
  void dropDevicesOf(const std::string& mobile);
  // In the order of their channels' ids.
  std::vector<Device> devicesOf(const std::string& mobile) const;

 private:
  struct Binding {
    std::string mobile;  // the parent's
    std::string userId;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Binding> channels_;  // by the channel's id
};
