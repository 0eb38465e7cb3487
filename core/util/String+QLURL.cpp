/*
 * Converts text to URLs and percent-escapes or unescapes it. ql_toURL tries the text as written
 * and escapes only when that fails to parse, while URLDecodedString unescapes byte by byte and
 * then checks that the bytes form UTF-8.
 */
#include "core/util/String+QLURL.h"

#include "fnd/Text.h"

namespace {
// -1 for any non-hex character, which the decoder takes as "not an escape".
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<fnd::Url> ql_toURL(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (auto url = fnd::Url::parse(text)) return url;
  return fnd::Url::parse(fnd::percentEscape(text, fnd::CharacterSet::urlAllowed()));
}

std::string URLEncodedString(const std::string& text) {
  return fnd::percentEscape(text, fnd::CharacterSet::unreserved());
}

std::optional<std::string> URLDecodedString(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two more characters after "%": "100%" and a trailing "%4" are copied as
    // text.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      bytes.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
      i += 2;
    } else {
      bytes.push_back(text[i]);
    }
  }
  // Decoded bytes such as 0xFF 0xFE are not UTF-8, so the whole result is refused.
  if (!fnd::isValidUtf8(bytes)) return std::nullopt;
  return bytes;
}
