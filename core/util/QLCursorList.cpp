/*
 * Reads a reply's "hasMore" as true only for boolean true or a nonzero number; everything else is
 * false.
 */
#include "core/util/QLCursorList.h"

#include <nlohmann/json.hpp>

bool ql_hasMore(const fnd::Json& payload) {
  if (!payload.is_object()) return false;
  const auto value = payload.find("hasMore");
  if (value == payload.end()) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  return false;
}
