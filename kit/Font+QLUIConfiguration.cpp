/*
 * Splits a trailing "b" off the config entry to pick the bold system font, then reads the rest as
 * the point size.
 */
#include "kit/Font+QLUIConfiguration.h"

#include "kit/Number+QLUIConfiguration.h"

gfx::Font ql_fontWithConfig(const QLUIConfig& config) {
  std::string entry = ql_configEntry(config);
  if (!entry.empty() && entry.back() == 'b') {
    entry.pop_back();
    return gfx::Font::boldSystemFont(ql_floatValue(entry));
  }
  return gfx::Font::systemFont(ql_floatValue(entry));
}
