#pragma once
#include <string>
#include <string_view>

#include "fnd/Json.h"

namespace net {

// Reads a reply's JSON body into exactly the value nlohmann's parser builds from it: the same
// types (a non-negative integer unsigned, a negative one signed, the rest floating), the last
// of duplicate keys, and refuses what it refuses, plus anything nested deeper than
// fnd::kMaxJsonDepth. simdjson reads the body where it can, several times faster; what
// simdjson refuses or could read differently ("-0", integers beyond 64 bits, a byte order
// mark) is left to nlohmann's parser, so what is refused stays what nlohmann refuses.
class JsonBodyParser {
 public:
  // False when the body is not JSON or nests too deep; `value` is then null.
  static bool parse(const std::string& body, fnd::Json& value);

  // The two reads alone, for the checks that hold them to each other.
  // simdjson's: false (and null) when it refused the body or cannot be sure of nlohmann's value.
  static bool parseFast(const std::string& body, fnd::Json& value);
  // nlohmann's, the reference.
  static bool parseReference(std::string_view body, fnd::Json& value);
};

}  // namespace net
