/*
 * Reads fields of a reply payload loosely, so a missing key, a non-object payload or a value of
 * another kind gives 0 or null instead of an error.
 */
#include "features/feed/QLFeedPayload.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "fnd/JsonInteger.h"

long long ql_payloadInteger(const fnd::Json& payload, const char* key) {
  if (!payload.is_object() || !payload.contains(key)) return 0;
  return fnd::jsonInteger(payload[key]);
}

long long ql_payloadCount(const fnd::Json& payload, const char* key) {
  const long long count = ql_payloadInteger(payload, key);
  // Both saturated bounds drop to 0. LLONG_MIN fails count > 0, and LLONG_MAX fails the test
  // against max. For example, 1.5e300 reads as LLONG_MAX and so counts as 0.
  return count > 0 && count < std::numeric_limits<long long>::max() ? count : 0;
}

fnd::Json ql_payloadList(const fnd::Json& payload) {
  return payload.is_object() && payload.contains("list") ? payload["list"] : fnd::Json();
}
