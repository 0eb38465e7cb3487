/*
 * Appends a JSON value to a JSON array, skipping null values.
 */
#include "core/util/Array+QLSafe.h"

#include <nlohmann/json.hpp>

void ql_safeAddObject(fnd::Json& array, const fnd::Json& object) {
  if (object.is_null()) return;
  array.push_back(object);
}
