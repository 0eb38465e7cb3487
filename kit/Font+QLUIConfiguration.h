#pragma once
#include "gfx/Font.h"
#include "kit/QLUIConfiguration.h"

// The system font of the entry's size; a trailing "b" ("17b") asks for the bold one. No
// entry gives the regular font of size 0.
gfx::Font ql_fontWithConfig(const QLUIConfig& config);
