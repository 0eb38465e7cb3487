#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// MD5 of the bytes as 32 hex digits. Throws std::runtime_error where the system's OpenSSL
// cannot make one.
std::string md5Hex(std::string_view bytes, bool upperCase = true);

// Standard Base64 (RFC 4648 alphabet) with '=' padding, no line breaks.
std::string base64Encode(std::string_view bytes);
// Strict like the phone's default decoding: only the alphabet, length a multiple of four,
// at most two '=' and only at the end. Anything else gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);
// The value (0-63) of one character of the Base64 alphabet; -1 for any other character.
int base64Value(char c);

// A random (version 4) UUID in upper-case 8-4-4-4-12 form.
std::string makeUUID();

// A uniformly distributed number in [0, upperBound); 0 when upperBound < 2.
std::uint32_t randomUniform(std::uint32_t upperBound);

}  // namespace fnd
