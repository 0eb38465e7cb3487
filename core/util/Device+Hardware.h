#pragma once
#include <optional>
#include <string>

namespace ui {
class Device;
}  // namespace ui

// Facts about the device the app runs on. Each is worked out once per process, except the
// interface addresses (read on each call) and platformString (kept once known).

// The advertising identifier, or "" when the device has none.
std::string IDFA();
// The identifier for the vendor, or "".
std::string IDFV();
std::string systemVersion();
bool isPad();
bool canMakePhoneCalls();
// The first IPv4 address of the Wi-Fi ("en0") or cellular ("pdp_ip0") interface.
std::optional<std::string> ipAddressWIFI();
std::optional<std::string> ipAddressCell();
// The device's model text, trimmed.
std::string modelName();

// The hardware code ("hw.machine", such as "iPhone7,2").
std::string ql_platform(const ui::Device& device);
// The marketing name of the device's hardware code ("iPhone 6"); the code itself when it
// has no known name.
std::string ql_platformString(const ui::Device& device);
std::string platformString(const ui::Device& device);
// The marketing name of a hardware code, or the code itself.
std::string ql_marketingNameOfHardwareCode(const std::string& code);
