#include "tools/sim/Options.h"

#include <utility>

namespace sim {

std::optional<ui::ScreenClass> Options::deviceNamed(const std::string& name) {
  static const std::pair<const char*, ui::ScreenClass> kDevices[] = {
      {"iphone4", ui::ScreenClass::iPhone4},         {"iphone5", ui::ScreenClass::iPhone5},
      {"iphone6", ui::ScreenClass::iPhone6},         {"iphone6plus", ui::ScreenClass::iPhone6Plus},
      {"ipad", ui::ScreenClass::iPad},
  };
  for (const auto& [n, c] : kDevices) {
    if (name == n) return c;
  }
  return std::nullopt;
}

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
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
    } else if (arg == "--home") {
      auto dir = value();
      if (!dir || dir->empty()) {
        error = "--home needs a folder";
        return std::nullopt;
      }
      options.home = *dir;
    } else if (arg == "--fresh") {
      options.freshHome = true;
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

}  // namespace sim
