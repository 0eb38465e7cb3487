/*
 * Device answers facts about the phone from host defaults unless a setter has stored an emulated
 * value. The one instance is built on first use, and at that point it derives the advertising and
 * vendor identifiers from the host's machine id. Every getter and setter takes the same mutex.
 * Interface addresses and the machine name fall back to querying the host on each call, whenever
 * nothing is stored for them.
 */
#include "ui/Device.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/utsname.h>

#include <cstring>
#include <fstream>

#include "fnd/Digest.h"
#include "fnd/Text.h"

namespace ui {

namespace {

std::string hostMachine() {
  utsname name{};
  // If uname fails, the result is a fixed value, not an empty name.
  if (uname(&name) != 0) return "x86_64";
  return name.machine;
}

std::optional<std::string> hostIpv4Address(const std::string& interfaceName) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  // Only the first IPv4 entry with the matching name is used. The loop breaks even when inet_ntop
  // fails, and in that case it returns nullopt.
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    if (!entry->ifa_name || interfaceName != entry->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text)) found = text;
    break;
  }
  // Frees the list on every path after getifaddrs has succeeded, including when no entry matched.
  freeifaddrs(list);
  return found;
}

// 32 hex digits as an 8-4-4-4-12 UUID text.
std::string uuidText(const std::string& hex) {
  // Expects at least 32 hex digits; the digits are upper-cased and split into groups of 8, 4, 4, 4
  // and 12.
  std::string h = fnd::uppercased(hex);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20, 12);
}

// A machine-stable identifier for one purpose; the machine id is hashed with the purpose, so
// neither it nor the other identifiers can be read back from the result.
std::string machineIdentifier(const std::string& purpose) {
  std::ifstream in("/etc/machine-id");
  std::string machineId;
  std::getline(in, machineId);
  machineId = fnd::trimmed(machineId);
  // With no machine id, each call makes a new random UUID, so the two identifiers still differ but
  // change in every process.
  if (machineId.empty()) return fnd::makeUUID();
  // The purpose is part of the hashed text, so the advertising and vendor identifiers differ for
  // the same machine.
  return uuidText(fnd::md5Hex("quillor." + purpose + "." + machineId, false));
}

}  // namespace

Device& Device::current() {
  // A function-local static, built once on first call, so the identifiers are hashed only once per
  // process.
  static Device device;
  return device;
}

Device::Device()
    : advertising_(machineIdentifier("advertising")), vendor_(machineIdentifier("vendor")) {}

std::string Device::model() const {
  return userInterfaceIdiom() == UserInterfaceIdiom::Pad ? "iPad" : "iPhone";
}

std::string Device::hardwareMachine() const {
  std::lock_guard lock(mutex_);
  // When nothing is set, the host is asked again on each call.
  return machine_ ? *machine_ : hostMachine();
}

void Device::setHardwareMachine(std::optional<std::string> machine) {
  std::lock_guard lock(mutex_);
  machine_ = std::move(machine);
}

std::optional<std::string> Device::ipv4Address(const std::string& interfaceName) const {
  {
    std::lock_guard lock(mutex_);
    // A stored nullopt is returned as is, which hides a host interface of that name.
    auto it = interfaces_.find(interfaceName);
    if (it != interfaces_.end()) return it->second;
  }
  // The host is queried after the lock is released, so the slow interface walk doesn't hold the
  // mutex.
  return hostIpv4Address(interfaceName);
}

void Device::setInterfaceAddress(const std::string& interfaceName,
                                 std::optional<std::string> address) {
  std::lock_guard lock(mutex_);
  interfaces_[interfaceName] = std::move(address);
}

std::optional<std::string> Device::advertisingIdentifier() const {
  std::lock_guard lock(mutex_);
  return advertising_;
}

void Device::setAdvertisingIdentifier(std::optional<std::string> identifier) {
  std::lock_guard lock(mutex_);
  advertising_ = std::move(identifier);
}

std::optional<std::string> Device::identifierForVendor() const {
  std::lock_guard lock(mutex_);
  return vendor_;
}

void Device::setIdentifierForVendor(std::optional<std::string> identifier) {
  std::lock_guard lock(mutex_);
  vendor_ = std::move(identifier);
}

bool Device::recordPermissionGranted() const {
  std::lock_guard lock(mutex_);
  return recordPermission_;
}

void Device::setRecordPermissionGranted(bool granted) {
  std::lock_guard lock(mutex_);
  recordPermission_ = granted;
}

}  // namespace ui
