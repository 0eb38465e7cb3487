#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "ui/Screen.h"

namespace ui {

// The phone's device object: model, system version, hardware code, interface addresses and
// the advertising and vendor identifiers. On Linux each fact has a default read from the
// host (or derived from it); the simulator and tests set what they want to emulate.
// Thread-safe.
class Device {
 public:
  static Device& current();

  // "iPhone" or "iPad", after the screen's idiom.
  std::string model() const;
  UserInterfaceIdiom userInterfaceIdiom() const { return Screen::main().idiom(); }
  // The screen's emulated system version ("9.3" unless chosen).
  std::string systemVersion() const { return Screen::main().systemVersion(); }

  // The "hw.machine" value: the host's machine name (as the phone's own simulator reports
  // "x86_64") unless set.
  std::string hardwareMachine() const;
  void setHardwareMachine(std::optional<std::string> machine);

  // The first IPv4 address of the interface as dotted text. The phone names its Wi-Fi
  // "en0" and its cellular data "pdp_ip0"; Linux has neither, so those answer nothing
  // unless set. Names not set are read from the host's interfaces on each call.
  std::optional<std::string> ipv4Address(const std::string& interfaceName) const;
  // Emulates an interface (nullopt: the interface has no IPv4 address); once set, the
  // host is no longer asked for that name.
  void setInterfaceAddress(const std::string& interfaceName, std::optional<std::string> address);

  // Upper-case UUID texts, stable for the machine: derived from the host's machine id (never
  // the id itself), random per process when there is none. A null value means the device
  // has none (advertising limited, or the vendor id not yet available).
  std::optional<std::string> advertisingIdentifier() const;
  void setAdvertisingIdentifier(std::optional<std::string> identifier);
  std::optional<std::string> identifierForVendor() const;
  void setIdentifierForVendor(std::optional<std::string> identifier);

  // The user's answer to the app's microphone request. Linux asks nobody, so it is granted
  // unless set otherwise.
  bool recordPermissionGranted() const;
  void setRecordPermissionGranted(bool granted);

 private:
  // Tests put back through it what a test set (ui-testing/DeviceTestAccess.h).
  friend struct DeviceTestAccess;
  Device();
  mutable std::mutex mutex_;
  std::optional<std::string> machine_;
  // Set interfaces: a value, or nullopt for "no such interface".
  std::map<std::string, std::optional<std::string>> interfaces_;
  std::optional<std::string> advertising_;
  std::optional<std::string> vendor_;
  bool recordPermission_ = true;
};

}  // namespace ui
