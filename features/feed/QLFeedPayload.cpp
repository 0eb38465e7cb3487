#include "features/feed/QLFeedPayload.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>

#include "fnd/SaturatingCast.h"

long long ql_payloadInteger(const fnd::Json& payload, const char* key) {
  if (!payload.is_object() || !payload.contains(key)) return 0;
  const fnd::Json& v = payload[key];
  constexpr long long kMax = std::numeric_limits<long long>::max();
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  // Casting a double out of range is undefined, and a wrapped count would be a made-up one.
  if (v.is_number_float()) return fnd::saturatingCast<long long>(v.get<double>());
  if (v.is_number_unsigned()) return v.get<unsigned long long>() > static_cast<unsigned long long>(kMax)
                                         ? kMax
                                         : static_cast<long long>(v.get<unsigned long long>());
  if (v.is_number()) return v.get<long long>();
  if (v.is_string()) return std::strtoll(v.get<std::string>().c_str(), nullptr, 10);
  return 0;
}

bool ql_payloadFlag(const fnd::Json& payload, const char* key) {
  return ql_payloadInteger(payload, key) != 0;
}

fnd::Json ql_payloadList(const fnd::Json& payload) {
  return payload.is_object() && payload.contains("list") ? payload["list"] : fnd::Json();
}
