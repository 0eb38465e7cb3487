/*
 * Two depth checks that avoid recursion: one counts brackets in raw text outside strings, the
 * other walks a parsed value with an explicit stack.
 */
#include "fnd/JsonDepth.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace fnd {

bool jsonTextTooDeep(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not close the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

bool jsonValueTooDeep(const Json& value, int limit) {
  std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [item, depth] = pending.back();
    pending.pop_back();
    if (!item->is_structured()) continue;
    // A container counts itself: {"a":[1]} is depth 1 then 2, so it is too deep for limit 1.
    if (depth + 1 > limit) return true;
    for (const auto& child : *item) pending.emplace_back(&child, depth + 1);
  }
  return false;
}

}  // namespace fnd
