#include "features/feed/QLFeedPayload.h"

#include <nlohmann/json.hpp>

#include "fnd/JsonInteger.h"

long long ql_payloadInteger(const fnd::Json& payload, const char* key) {
  if (!payload.is_object() || !payload.contains(key)) return 0;
  return fnd::jsonInteger(payload[key]);
}

fnd::Json ql_payloadList(const fnd::Json& payload) {
  return payload.is_object() && payload.contains("list") ? payload["list"] : fnd::Json();
}
