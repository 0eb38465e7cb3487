/*
 * Builds the app's identity from the main bundle's identifier and info dictionary, the bundled
 * default-info JSON resource and the current device. An anonymous helper reads optional string
 * fields from JSON without throwing.
 */
#include "core/model/QLAppInfo.h"

#include "core/util/Device+Hardware.h"
#include "fnd/Bundle.h"
#include "ui/Device.h"

namespace {

// Gives nullopt, not an exception, when the value is no object, the key is absent or its value is
// not a string.
std::optional<std::string> stringEntry(const fnd::Json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

QLAppInfo QLAppInfo::current() {
  auto& bundle = fnd::Bundle::main();
  QLAppInfo info;
  info.setScheme(kQLAppScheme);
  info.setPackageName(bundle.bundleIdentifier());
  // A missing resource becomes null Json, which stringEntry turns into an absent channel and
  // platform.
  auto defaults = bundle.jsonResource(kQLDefaultAppInfoResource).value_or(fnd::Json());
  info.setChannel(stringEntry(defaults, "channel"));
  info.setPlatform(stringEntry(defaults, "platform"));
  info.setPlatformString(::platformString(ui::Device::current()));
  info.setAppDisplayName(stringEntry(bundle.infoDictionary(), fnd::kBundleDisplayNameKey).value_or(""));
  return info;
}
