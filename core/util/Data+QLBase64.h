#pragma once
#include <optional>
#include <string>
#include <string_view>

// Base64 of the bytes (RFC 4648, "=" padding), on one line.
std::string base64Encoding(std::string_view bytes);
// The same with a "\n" after each group that brings the line to `lineLength` characters or
// more; 0 for one line.
std::string base64EncodingWithLineLength(std::string_view bytes, std::size_t lineLength);
// Lenient decoding: characters outside the alphabet are skipped, decoding ends at the first
// "=", and an incomplete last group is dropped. Nothing gives no bytes.
std::string dataWithBase64EncodedString(const std::optional<std::string>& text);
// Each byte that is an ASCII letter or digit as itself, every other byte as "%XX".
std::string urlEncodedString(std::string_view bytes);
