/*
 * Sets a key in a JSON object only when the value is present. A JSON null, an empty optional or a
 * null pointer leaves the dictionary untouched, while a std::string is always stored, even when
 * empty.
 */
#include "core/util/Dictionary+QLSafe.h"

#include <nlohmann/json.hpp>

void ql_safeSetObject(fnd::Json& dictionary, const std::string& key, const fnd::Json& object) {
  if (object.is_null()) return;
  dictionary[key] = object;
}

void ql_safeSetObject(fnd::Json& dictionary, const std::string& key,
                      const std::optional<std::string>& object) {
  if (object) dictionary[key] = *object;
}

void ql_safeSetObject(fnd::Json& dictionary, const std::string& key, const char* object) {
  if (object) dictionary[key] = object;
}

void ql_safeSetObject(fnd::Json& dictionary, const std::string& key, const std::string& object) {
  dictionary[key] = object;
}
