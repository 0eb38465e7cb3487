#include "features/feed/QLFeedPayload.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

long long ql_payloadInteger(const fnd::Json& payload, const char* key) {
  if (!payload.is_object() || !payload.contains(key)) return 0;
  const fnd::Json& v = payload[key];
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_number()) return v.get<long long>();
  if (v.is_string()) return std::atoll(v.get<std::string>().c_str());
  return 0;
}

bool ql_payloadFlag(const fnd::Json& payload, const char* key) {
  return ql_payloadInteger(payload, key) != 0;
}

fnd::Json ql_payloadList(const fnd::Json& payload) {
  return payload.is_object() && payload.contains("list") ? payload["list"] : fnd::Json();
}
