#pragma once
#include <string>
#include <string_view>

#include "fnd/Json.h"

namespace net {

// The query text of a parameter dictionary, as the HTTP client writes it into URLs. Request
// signatures are taken over this text, so the server must be able to write the very same:
// - one pair per entry, ordered by key, comparing UTF-16 code units (upper case first);
// - key "=" value, both percent-escaped byte by byte except A-Z a-z 0-9 - _ . ~ (and, in
//   keys, "[" and "]"); strings as they are, numbers in decimal, booleans as 1 or 0;
// - a null value writes the key alone;
// - nested objects and arrays write "key[sub]=v" and "key[]=v" pairs;
// - pairs joined by "&". A dictionary without entries (or null) gives "".
std::string queryString(const fnd::Json& parameters);

// Percent-escapes `text` for a query key (`isKey`, keeps "[" and "]") or value.
std::string percentEscape(std::string_view text, bool isKey);

// A number or boolean as the query writes it ("12", "-3", "0.5", "1").
std::string numberText(const fnd::Json& number);

}  // namespace net
