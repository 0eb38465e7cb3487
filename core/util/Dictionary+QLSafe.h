#pragma once
#include <optional>
#include <string>

#include "fnd/Json.h"

// Sets `object` under `key` unless it is nil (null, or no value); then the dictionary is
// left as it was.
void ql_safeSetObject(fnd::Json& dictionary, const std::string& key, const fnd::Json& object);
void ql_safeSetObject(fnd::Json& dictionary, const std::string& key,
                      const std::optional<std::string>& object);
void ql_safeSetObject(fnd::Json& dictionary, const std::string& key, const std::string& object);
void ql_safeSetObject(fnd::Json& dictionary, const std::string& key, const char* object);
