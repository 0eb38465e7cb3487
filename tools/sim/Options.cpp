/*
 * Turns the simulator's command-line arguments into an Options value and maps device names and
 * screen classes. parse walks the arguments once. Flags that take a value consume the next
 * argument through the value lambda, each value is checked on the spot, and the first bad argument
 * ends parsing with a message in error. The rule that two flags exclude each other is checked only
 * after all arguments have been read, so their order does not matter. launchOptions builds the
 * app's launch dictionary from the parsed push payload.
 */
#include "tools/sim/Options.h"

#include <arpa/inet.h>

#include <cctype>

#include <utility>

namespace sim {
namespace {

// Accepts only the 8-4-4-4-12 shape, with dashes at indexes 8, 13, 18 and 23 and hex digits of
// either case elsewhere, so braces, missing dashes or 32 bare digits are rejected.
bool isUUID(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool isIPv4(const std::string& text) {
  in_addr address{};
  // inet_pton returns 1 only for a full dotted-quad IPv4 address, so a host name or a partial
  // address such as "10.1" fails.
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace

std::string Options::hardwareCodeOf(ui::ScreenClass screenClass) {
  switch (screenClass) {
    case ui::ScreenClass::iPhone4: return "iPhone4,1";
    case ui::ScreenClass::iPhone5: return "iPhone6,2";
    case ui::ScreenClass::iPhone6: return "iPhone7,2";
    case ui::ScreenClass::iPhone6Plus: return "iPhone7,1";
    case ui::ScreenClass::iPad: return "iPad4,1";
  }
  // Reached only for a value outside the listed enumerators.
  return "iPhone7,2";
}

std::optional<ui::ScreenClass> Options::deviceNamed(const std::string& name) {
  static const std::pair<const char*, ui::ScreenClass> kDevices[] = {
      {"iphone4", ui::ScreenClass::iPhone4},         {"iphone5", ui::ScreenClass::iPhone5},
      {"iphone6", ui::ScreenClass::iPhone6},         {"iphone6plus", ui::ScreenClass::iPhone6Plus},
      {"ipad", ui::ScreenClass::iPad},
  };
  // The match is exact and case-sensitive: "iPhone5" is not found.
  for (const auto& [n, c] : kDevices) {
    if (name == n) return c;
  }
  return std::nullopt;
}

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i past the value it returns, so the loop does not read the value again as a flag. It
    // gives nullopt when the flag is the last argument.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // --help only sets a flag and parsing goes on, so "--help --bogus" still fails on the unknown
    // argument.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--device") {
      auto name = value();
      auto device = name ? deviceNamed(*name) : std::nullopt;
      if (!device) {
        error = "--device needs one of iphone4, iphone5, iphone6, iphone6plus, ipad";
        return std::nullopt;
      }
      options.device = *device;
    } else if (arg == "--advertising-id" || arg == "--vendor-id") {
      auto id = value();
      // "none" is stored as an empty string, the Options convention for "the device has none". A
      // later use of the same flag replaces an earlier one.
      if (!id || (*id != "none" && !isUUID(*id))) {
        error = arg + " needs a UUID or none";
        return std::nullopt;
      }
      (arg == "--vendor-id" ? options.vendorIdentifier : options.advertisingIdentifier) =
          *id == "none" ? std::string() : *id;
    } else if (arg == "--interface") {
      auto entry = value();
      auto equals = entry ? entry->find('=') : std::string::npos;
      std::string address = equals == std::string::npos ? "" : entry->substr(equals + 1);
      if (equals == std::string::npos || equals == 0 || (address != "none" && !isIPv4(address))) {
        error = "--interface needs NAME=IPV4 or NAME=none";
        return std::nullopt;
      }
      // Repeating --interface adds one entry per name, and the same name again overwrites its
      // address. For example, en0=none stores en0 → "".
      options.interfaceAddresses[entry->substr(0, equals)] = address == "none" ? "" : address;
    } else if (arg == "--home") {
      auto dir = value();
      if (!dir || dir->empty()) {
        error = "--home needs a folder";
        return std::nullopt;
      }
      options.home = *dir;
    } else if (arg == "--fresh") {
      options.freshHome = true;
    } else if (arg == "--photos") {
      auto dir = value();
      if (!dir || dir->empty()) {
        error = "--photos needs a folder";
        return std::nullopt;
      }
      options.photos = *dir;
    } else if (arg == "--server") {
      auto url = value();
      if (!url || !(url->starts_with("http://") || url->starts_with("https://"))) {
        error = "--server needs an http:// or https:// URL";
        return std::nullopt;
      }
      options.serverURL = *url;
    } else if (arg == "--script") {
      auto file = value();
      if (!file || file->empty()) {
        error = "--script needs a file";
        return std::nullopt;
      }
      options.script = *file;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--launch-push") {
      auto text = value();
      // Parsing asks for no exception. Input that is missing or cannot be parsed leaves a value
      // that is not an object, so it fails the same check as a JSON array.
      auto payload = text ? fnd::Json::parse(*text, nullptr, false) : fnd::Json();
      if (!payload.is_object()) {
        error = "--launch-push needs a JSON object, as in --launch-push '{\"msgType\": 15}'";
        return std::nullopt;
      }
      options.launchPush = std::move(payload);
    } else {
      error = "unknown argument " + arg;
      return std::nullopt;
    }
  }
  if (options.home && options.freshHome) {
    error = "--home and --fresh exclude each other";
    return std::nullopt;
  }
  return options;
}

fnd::Json Options::launchOptions() const {
  fnd::Json launch = fnd::Json::object();
  // With no push payload, the result is an empty object and not null.
  if (launchPush) launch["UIApplicationLaunchOptionsRemoteNotificationKey"] = *launchPush;
  return launch;
}

}  // namespace sim
