#pragma once
#include "fnd/Json.h"

// Loose reads of the feed replies' payloads: a missing key, or a value of another kind,
// reads as 0 or an empty list rather than failing the reply. A number beyond a long long's
// range reads as the nearest bound; text reads as its leading digits.
long long ql_payloadInteger(const fnd::Json& payload, const char* key);
// A count to show: 0 for one below 1, and for one beyond a long long's range (held at a
// bound, it is no number the server could mean, and showing the bound would invent one).
long long ql_payloadCount(const fnd::Json& payload, const char* key);
// The value of "list" (null when missing), for the model mapper, which maps only arrays.
fnd::Json ql_payloadList(const fnd::Json& payload);
