#include "core/util/Data+QLBase64.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string base64Encoding(std::string_view bytes) { return base64EncodingWithLineLength(bytes, 0); }

std::string base64EncodingWithLineLength(std::string_view bytes, std::size_t lineLength) {
  std::string text;
  std::size_t lineCharacters = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += n > 2 ? kAlphabet[group & 63] : '=';
    lineCharacters += 4;
    if (lineLength > 0 && lineCharacters >= lineLength) {
      text += '\n';
      lineCharacters = 0;
    }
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
      return bytes;
    }
    int value = sextet(c);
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
      text += kHex[b >> 4];
      text += kHex[b & 15];
    }
  }
  return text;
}
