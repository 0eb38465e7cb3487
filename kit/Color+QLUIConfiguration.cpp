/*
 * Turns a UI configuration entry into a colour by reading it as hexadecimal text.
 */
#include "kit/Color+QLUIConfiguration.h"

#include "core/util/Color+QLAdditions.h"

gfx::Color ql_ColorWithConfig(const QLUIConfig& config) { return colorFromHexString(ql_configEntry(config)); }
