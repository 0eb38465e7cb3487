/*
 * Encodes bytes as Base64 with fnd's encoder, optionally broken into lines, decodes Base64 text by
 * hand four characters at a time, and percent-escapes bytes for URLs. The decoder keeps a running
 * group of six-bit values and a count of characters in it, so at "=" it knows how many bytes the
 * partial group still holds.
 */
#include "core/util/Data+QLBase64.h"

#include <cstdint>

#include "fnd/Digest.h"

std::string base64Encoding(std::string_view bytes) { return fnd::base64Encode(bytes); }

std::string base64EncodingWithLineLength(std::string_view bytes, std::size_t lineLength) {
  std::string oneLine = fnd::base64Encode(bytes);
  if (lineLength == 0) return oneLine;
  // Lines end after the first whole group of four that reaches the length.
  const std::size_t perLine = (lineLength + 3) / 4 * 4;
  std::string text;
  for (std::size_t i = 0; i < oneLine.size(); i += perLine) {
    text += oneLine.substr(i, perLine);
    // A newline follows every full line, the last one too when the text ends exactly at a line's
    // end: 16 characters at 8 per line give two lines, each ending in "\n".
    if (oneLine.size() - i >= perLine) text += '\n';
  }
  return text;
}

std::string dataWithBase64EncodedString(const std::optional<std::string>& text) {
  std::string bytes;
  if (!text) return bytes;
  std::uint32_t group = 0;
  int count = 0;
  for (char c : *text) {
    if (c == '=') {
      // What the padding completes: one or two characters hold one byte, three hold two.
      if (count == 1 || count == 2) bytes += static_cast<char>((group << (6 * (4 - count))) >> 16);
      if (count == 3) {
        std::uint32_t full = group << 6;
        bytes += static_cast<char>(full >> 16);
        bytes += static_cast<char>((full >> 8) & 0xFF);
      }
      // Any "=" ends decoding, even one at a group's start, where count is 0 and nothing is added.
      return bytes;
    }
    int value = fnd::base64Value(c);
    // Characters outside the alphabet, such as line breaks, are skipped.
    if (value < 0) continue;
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      bytes += static_cast<char>(group >> 16);
      bytes += static_cast<char>((group >> 8) & 0xFF);
      bytes += static_cast<char>(group & 0xFF);
      group = 0;
      count = 0;
    }
  }
  // A partial group left without padding is dropped.
  return bytes;
}

std::string urlEncodedString(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char b : bytes) {
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) {
      text += static_cast<char>(b);
    } else {
      text += '%';
      // High nibble first, in uppercase: "~" becomes %7E.
      text += kHex[b >> 4];
      text += kHex[b & 15];
    }
  }
  return text;
}
