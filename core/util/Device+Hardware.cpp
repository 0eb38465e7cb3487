/*
 * Answers questions about the running device by asking ui::Device and ui::Application. Most
 * answers are held in function-local statics, which C++ fills once, on the first call, even with
 * threads; later calls return the same value. Only the two interface addresses are asked on every
 * call. A hardware code becomes a marketing name through a fixed table. platformString rests on
 * ql_platformString, which rests on ql_platform, and each keeps its own first answer.
 */
#include "core/util/Device+Hardware.h"

#include <map>
#include <mutex>

#include "fnd/Text.h"
#include "ui/Application.h"
#include "ui/Device.h"

std::string IDFA() {
  // An absent identifier becomes "" and stays "" for the process, even if one appears later.
  static const std::string value = ui::Device::current().advertisingIdentifier().value_or("");
  return value;
}

std::string IDFV() {
  static const std::string value = ui::Device::current().identifierForVendor().value_or("");
  return value;
}

std::string systemVersion() {
  static const std::string value = ui::Device::current().systemVersion();
  return value;
}

bool isPad() {
  static const bool value = ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad;
  return value;
}

bool canMakePhoneCalls() {
  // Asked of the application once; the answer is never refreshed.
  static const bool value = ui::Application::shared().canOpenURL("tel://");
  return value;
}

// There is no static here, so an address that changes or appears is seen on the next call.
std::optional<std::string> ipAddressWIFI() { return ui::Device::current().ipv4Address("en0"); }

std::optional<std::string> ipAddressCell() { return ui::Device::current().ipv4Address("pdp_ip0"); }

std::string modelName() {
  static const std::string value = fnd::trimmed(ui::Device::current().model());
  return value;
}

std::string ql_platform(const ui::Device& device) {
  // The static is filled from the first device passed; later calls return that code whatever
  // device they are given.
  static const std::string value = device.hardwareMachine();
  return value;
}

std::string ql_marketingNameOfHardwareCode(const std::string& code) {
  // An exact-match lookup by hardware code; a code that is not listed, including the empty code,
  // falls through to itself below.
  static const std::map<std::string, std::string> names = {
      {"iPhone1,1", "iPhone 1G"},
      {"iPhone1,2", "iPhone 3G"},
      {"iPhone2,1", "iPhone 3GS"},
      {"iPhone3,1", "iPhone 4 (GSM)"},
      {"iPhone3,2", "iPhone 4 (GSM Rev A)"},
      {"iPhone3,3", "iPhone 4 (CDMA)"},
      {"iPhone4,1", "iPhone 4s"},
      {"iPhone5,1", "iPhone 5 (GSM)"},
      {"iPhone5,2", "iPhone 5 (CDMA)"},
      {"iPhone5,3", "iPhone 5c (GSM)"},
      {"iPhone5,4", "iPhone 5c (Global)"},
      {"iPhone6,1", "iPhone 5s (GSM+CDMA)"},
      {"iPhone6,2", "iPhone 5s (Global)"},
      {"iPhone7,1", "iPhone 6 Plus"},
      {"iPhone7,2", "iPhone 6"},
      {"iPhone8,1", "iPhone 6s"},
      {"iPhone8,2", "iPhone 6s Plus"},
      {"iPhone8,4", "iPhone SE"},
      {"iPod1,1", "iPod Touch 1G"},
      {"iPod2,1", "iPod Touch 2G"},
      {"iPod3,1", "iPod Touch 3G"},
      {"iPod4,1", "iPod Touch 4G"},
      {"iPod5,1", "iPod Touch 5G"},
      {"iPad1,1", "iPad"},
      {"iPad2,1", "iPad 2 (WiFi)"},
      {"iPad2,2", "iPad 2 (GSM)"},
      {"iPad2,3", "iPad 2 (CDMA)"},
      {"iPad2,4", "iPad 2 (WiFi Rev A)"},
      {"iPad3,1", "iPad 3 (WiFi)"},
      {"iPad3,2", "iPad 3 (GSM+CDMA)"},
      {"iPad3,3", "iPad 3 (GSM)"},
      {"iPad3,4", "iPad 4 (WiFi)"},
      {"iPad3,5", "iPad 4 (GSM)"},
      {"iPad3,6", "iPad 4 (GSM+CDMA)"},
      {"iPad4,1", "iPad Air (WiFi)"},
      {"iPad4,2", "iPad Air (Cellular)"},
      {"iPad2,5", "iPad Mini (WiFi)"},
      {"iPad2,6", "iPad Mini (GSM)"},
      {"iPad2,7", "iPad Mini (GSM+CDMA)"},
      {"iPad4,4", "iPad Mini Retina (WiFi)"},
      {"iPad4,5", "iPad Mini Retina (Cellular)"},
      {"i386", "iOS i386 Simulator"},
      {"x86_64", "iOS x86_64 Simulator"},
  };
  auto it = names.find(code);
  // For example, "iPad4,5" gives "iPad Mini Retina (Cellular)", while "iPhone9,1" comes back as
  // "iPhone9,1".
  return it == names.end() ? code : it->second;
}

std::string ql_platformString(const ui::Device& device) {
  // Built from the code ql_platform keeps, so this too reflects the first device asked.
  static const std::string value = ql_marketingNameOfHardwareCode(ql_platform(device));
  return value;
}

std::string platformString(const ui::Device& device) {
  // The name is always known here, so keeping the first answer is keeping it for good.
  static const std::string value = ql_platformString(device);
  return value;
}
