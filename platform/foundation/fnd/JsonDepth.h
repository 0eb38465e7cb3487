#pragma once
#include <string_view>

#include "fnd/Json.h"

namespace fnd {

// Deepest nesting of arrays and objects that replies and stored values may have. The JSON
// library copies, compares and writes values recursively, so anything deeper could exhaust
// the stack; no reply or setting of the app comes near it.
inline constexpr int kMaxJsonDepth = 128;

// True when JSON text nests arrays and objects deeper than `limit`. Scans the text without
// parsing it (strings are skipped), so it is safe on any input, well-formed or not.
bool jsonTextTooDeep(std::string_view text, int limit = kMaxJsonDepth);

// True when a value nests arrays and objects deeper than `limit`. Walks without recursion.
bool jsonValueTooDeep(const Json& value, int limit = kMaxJsonDepth);

}  // namespace fnd
