/*
 * Returns the config's entry for the running device's platform string, or an empty string when it
 * has none.
 */
#include "kit/QLUIConfiguration.h"

#include "core/util/Device+UIConfigure.h"
#include "ui/Device.h"

std::string ql_configEntry(const QLUIConfig& config) {
  auto it = config.find(ql_UIConfigPlatformString(ui::Device::current()));
  return it == config.end() ? std::string() : it->second;
}
