#include "features/feed/QLFeedPayload.h"

#include <nlohmann/json.hpp>

#include "fnd/JsonInteger.h"

long long ql_payloadInteger(const fnd::Json& payload, const char* key) {
  if (!payload.is_object() || !payload.contains(key)) return 0;
  return fnd::jsonInteger(payload[key]);
}

bool ql_payloadFlag(const fnd::Json& payload, const char* key) {
  return ql_payloadInteger(payload, key) != 0;
}

fnd::Json ql_payloadList(const fnd::Json& payload) {
  return payload.is_object() && payload.contains("list") ? payload["list"] : fnd::Json();
}
