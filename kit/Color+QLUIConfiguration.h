#pragma once
#include "gfx/Color.h"
#include "kit/QLUIConfiguration.h"

// The entry read as hexadecimal text; black when there is none.
gfx::Color ql_ColorWithConfig(const QLUIConfig& config);
