/*
 * Provides percent escaping and decoding, a single-pass URL parser, query item splitting and IDNA
 * host conversion through ICU. Url::parse copies the text and records each component as a Part, an
 * offset and length into that copy, after checking the component's characters; the accessors then
 * slice text_ through part(). CharacterSet is an ASCII bitset plus a flag that admits non-ASCII
 * letters, marks and digits by ICU general category; the named sets are built once, as
 * function-local statics, from unreserved(). percentDecode refuses malformed escapes and non-UTF-8
 * results, while queryItems falls back to the raw text.
 */
#include "fnd/Url.h"

#include <unicode/bytestream.h>
#include <unicode/idna.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>

#include "fnd/Text.h"

namespace fnd {
namespace {

constexpr std::string_view kAlphanumerics =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kSubDelimiters = "!$&'()*+,;=";

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything that is not a hex digit; callers test for a negative result.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Characters a URL component may hold besides percent escapes.
bool isUnreserved(char c) {
  return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}
bool isSubDelimiter(char c) { return kSubDelimiters.find(c) != std::string_view::npos; }
bool isPathCharacter(char c) {
  return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '%';
}
bool isQueryCharacter(char c) { return isPathCharacter(c) || c == '?'; }
bool isUserCharacter(char c) {
  return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '%';
}
bool isRegNameCharacter(char c) { return isUnreserved(c) || isSubDelimiter(c) || c == '%'; }

// Empty text passes, so an empty user, host or path is accepted.
bool allOf(std::string_view text, bool (*predicate)(char)) {
  for (char c : text) {
    if (!predicate(c)) return false;
  }
  return true;
}

// Printable ASCII that may appear somewhere in a URL, and well-formed escapes.
bool hasOnlyUrlCharacters(std::string_view text) {
  constexpr std::string_view kNever = " \"<>\\^`{|}";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Any byte of 0x80 or above is refused, so parse accepts only ASCII; other text has to be
    // percent-escaped first.
    if (c <= 0x20 || c >= 0x7F || kNever.find(char(c)) != std::string_view::npos) return false;
    // An escape needs two characters after "%": in "a%4" (size 3, i = 1), 3 >= 3 refuses it, while
    // "a%41" passes.
    if (c == '%' &&
        (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)) {
      return false;
    }
  }
  return true;
}

bool isValidScheme(std::string_view s) {
  if (s.empty() || !isAlpha(s[0])) return false;
  for (char c : s) {
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

bool isValidIpLiteral(std::string_view inner) {
  if (inner.empty()) return false;
  if (inner[0] == 'v' || inner[0] == 'V') {  // IPvFuture: "v" HEXDIG+ "." chars+
    const std::size_t dot = inner.find('.');
    // dot < 2 requires at least one hex digit after the "v", and dot + 1 == size requires at least
    // one character after the dot; "v1.x" passes with dot at 2.
    if (dot == std::string_view::npos || dot < 2 || dot + 1 == inner.size()) return false;
    for (char c : inner.substr(1, dot - 1)) {
      if (hexValue(c) < 0) return false;
    }
    for (char c : inner.substr(dot + 1)) {
      if (!isUnreserved(c) && !isSubDelimiter(c) && c != ':') return false;
    }
    return true;
  }
  // Apart from IPvFuture, the literal is accepted when it holds a colon and only hex digits,
  // colons and dots.
  if (inner.find(':') == std::string_view::npos) return false;
  for (char c : inner) {
    if (hexValue(c) < 0 && c != ':' && c != '.') return false;
  }
  return true;
}

}  // namespace

CharacterSet::CharacterSet(std::string_view asciiCharacters) {
  for (char c : asciiCharacters) {
    // Characters of 128 and above are ignored, so only ASCII bits are set. Non-ASCII membership
    // comes only from the alphanumerics flag.
    if (static_cast<unsigned char>(c) < 128) ascii_.set(std::size_t(c));
  }
}

CharacterSet CharacterSet::adding(std::string_view asciiCharacters) const {
  CharacterSet result = *this;
  for (char c : asciiCharacters) {
    if (static_cast<unsigned char>(c) < 128) result.ascii_.set(std::size_t(c));
  }
  return result;
}

CharacterSet CharacterSet::removing(std::string_view asciiCharacters) const {
  CharacterSet result = *this;
  for (char c : asciiCharacters) {
    if (static_cast<unsigned char>(c) < 128) result.ascii_.reset(std::size_t(c));
  }
  return result;
}

bool CharacterSet::contains(char32_t c) const {
  if (c < 128) return ascii_.test(std::size_t(c));
  if (!nonAsciiAlphanumerics_) return false;
  constexpr std::uint32_t kLettersMarksDigits = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
  // The mask admits every letter, mark and number category, and nothing else.
  return (U_GET_GC_MASK(UChar32(c)) & kLettersMarksDigits) != 0;
}

const CharacterSet& CharacterSet::unreserved() {
  static const CharacterSet set = CharacterSet(kAlphanumerics).adding("-._~");
  return set;
}

const CharacterSet& CharacterSet::urlQueryAllowed() {
  static const CharacterSet set = unreserved().adding(kSubDelimiters).adding(":@/?");
  return set;
}

// Fragments use exactly the query set.
const CharacterSet& CharacterSet::urlFragmentAllowed() { return urlQueryAllowed(); }

const CharacterSet& CharacterSet::urlPathAllowed() {
  // ";" is escaped in paths, as the phone does.
  static const CharacterSet set = unreserved().adding(kSubDelimiters).adding(":@/").removing(";");
  return set;
}

const CharacterSet& CharacterSet::urlHostAllowed() {
  static const CharacterSet set = unreserved().adding(kSubDelimiters).adding(":[]");
  return set;
}

const CharacterSet& CharacterSet::urlAllowed() {
  // This set includes "%", so text escaped with it keeps any escapes it already has.
  static const CharacterSet set = unreserved().adding(kSubDelimiters).adding(":/?#[]@%");
  return set;
}

const CharacterSet& CharacterSet::alphanumerics() {
  static const CharacterSet set = [] {
    CharacterSet s(kAlphanumerics);
    s.nonAsciiAlphanumerics_ = true;
    return s;
  }();
  return set;
}

std::string percentEscape(std::string_view text, const CharacterSet& allowed) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    const auto c = decodeUtf8At(text, offset);
    // An invalid byte decodes as one byte that is not valid, so it is always escaped. A code point
    // outside the set is escaped byte by byte, so n bytes become n three-character escapes.
    if (c.valid && allowed.contains(c.value)) {
      out.append(text.substr(offset, c.length));
    } else {
      for (std::size_t i = 0; i < c.length; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        out.push_back('%');
        // Escapes use upper-case hex digits.
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
      }
    }
    offset += c.length;
  }
  return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // This uses the same length test as hasOnlyUrlCharacters, so a trailing "%" or "%4" makes the
    // whole decode fail.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // Decoded bytes may combine into multi-byte sequences, so UTF-8 validity is checked once, on
    // the whole output.
    out.push_back(char(high * 16 + low));
    i += 2;
  }
  if (!isValidUtf8(out)) return std::nullopt;
  return out;
}

std::optional<Url> Url::parse(std::string_view text) {
  if (text.empty() || !hasOnlyUrlCharacters(text)) return std::nullopt;
  Url url;
  url.text_ = std::string(text);
  std::size_t at = 0;

  // The first of these four characters decides. A ':' before any '/', '?' or '#' marks a scheme,
  // while "a/b:c" has no scheme because '/' comes first.
  const std::size_t schemeEnd = text.find_first_of(":/?#");
  if (schemeEnd != std::string_view::npos && text[schemeEnd] == ':') {
    // A relative reference may not have ":" in its first segment, so this must be a scheme.
    if (!isValidScheme(text.substr(0, schemeEnd))) return std::nullopt;
    url.scheme_ = Part{0, schemeEnd};
    at = schemeEnd + 1;
  }

  // An authority is present only when "//" follows the scheme, or starts the text when there is no
  // scheme.
  if (text.substr(at, 2) == "//") {
    at += 2;
    const std::size_t end = std::min(text.find_first_of("/?#", at), text.size());
    std::string_view authority = text.substr(at, end - at);
    std::size_t hostBegin = at;
    // Everything before the first '@' is the user part, a ':' included. The host then starts just
    // after the '@'.
    if (const std::size_t sign = authority.find('@'); sign != std::string_view::npos) {
      if (!allOf(authority.substr(0, sign), isUserCharacter)) return std::nullopt;
      url.user_ = Part{at, sign};
      hostBegin = at + sign + 1;
      authority = authority.substr(sign + 1);
    }
    std::size_t hostLength = 0;
    if (!authority.empty() && authority[0] == '[') {
      const std::size_t close = authority.find(']');
      // authority[0] is '[', so close is at least 1; "[]" gives an empty literal and is refused.
      if (close == std::string_view::npos || !isValidIpLiteral(authority.substr(1, close - 1))) {
        return std::nullopt;
      }
      hostLength = close + 1;
    } else {
      // Without brackets the host runs to the first ':' or to the end of the authority.
      hostLength = std::min(authority.find(':'), authority.size());
      if (!allOf(authority.substr(0, hostLength), isRegNameCharacter)) return std::nullopt;
    }
    url.host_ = Part{hostBegin, hostLength};
    const std::string_view rest = authority.substr(hostLength);
    if (!rest.empty()) {
      // After the host only a ':' may follow, so "[::1]x" is refused.
      if (rest[0] != ':') return std::nullopt;
      const std::string_view digits = rest.substr(1);
      if (!allOf(digits, isDigit)) return std::nullopt;
      if (!digits.empty()) {
        // Ports are 16-bit; a longer number is refused rather than wrapped.
        if (digits.size() > 5 || std::stoi(std::string(digits)) > 65535) return std::nullopt;
        url.port_ = std::stoi(std::string(digits));
      }
    }
    at = end;
  }

  const std::size_t pathEnd = std::min(text.find_first_of("?#", at), text.size());
  // The path runs to '?', '#' or the end, and may be empty.
  if (!allOf(text.substr(at, pathEnd - at), isPathCharacter)) return std::nullopt;
  url.path_ = Part{at, pathEnd - at};
  at = pathEnd;

  if (at < text.size() && text[at] == '?') {
    const std::size_t end = std::min(text.find('#', at), text.size());
    if (!allOf(text.substr(at + 1, end - at - 1), isQueryCharacter)) return std::nullopt;
    // The Part leaves out the '?'. A bare "?" gives a present but empty query, which is not the
    // same as having no query.
    url.query_ = Part{at + 1, end - at - 1};
    at = end;
  }
  if (at < text.size()) {  // at '#'
    // The fragment uses the query character class, so it may hold '?' but not a second '#'.
    if (!allOf(text.substr(at + 1), isQueryCharacter)) return std::nullopt;
    url.fragment_ = Part{at + 1, text.size() - at - 1};
  }
  return url;
}

std::optional<std::string> Url::query() const {
  if (!query_) return std::nullopt;
  return part(query_);
}

std::optional<std::string> Url::fragment() const {
  if (!fragment_) return std::nullopt;
  return part(fragment_);
}

std::vector<std::pair<std::string, std::optional<std::string>>> Url::queryItems() const {
  std::vector<std::pair<std::string, std::optional<std::string>>> items;
  // An empty query gives no items, rather than one empty item.
  if (!query_ || query_->length == 0) return items;
  // An item that fails to decode is kept as raw text; '+' is not turned into a space.
  auto decoded = [](std::string_view s) { return percentDecode(s).value_or(std::string(s)); };
  for (const std::string& item : split(part(query_), "&")) {
    const std::size_t equals = item.find('=');
    // An item with no '=' has no value, while "a=" has an empty value.
    if (equals == std::string::npos) {
      items.emplace_back(decoded(item), std::nullopt);
    } else {
      items.emplace_back(decoded(std::string_view(item).substr(0, equals)),
                         decoded(std::string_view(item).substr(equals + 1)));
    }
  }
  return items;
}

std::optional<std::string> asciiHostName(std::string_view host) {
  // Browsers' options: no STD3 rules (an "_" in a name is theirs to keep), and "ß" and the
  // joiners kept rather than mapped away, since that is what an origin will carry.
  static const icu::IDNA* const idna = [] {
    // The ICU instance is created once. If creation fails it stays null, and every later call
    // returns nullopt.
    UErrorCode status = U_ZERO_ERROR;
    const icu::IDNA* made = icu::IDNA::createUTS46Instance(
        UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, status);
    return U_SUCCESS(status) ? made : nullptr;
  }();
  // ICU counts in int32_t; no name that long can come out within DNS's 253 characters.
  if (!idna || host.empty() || host.size() > 4096) return std::nullopt;
  std::string ascii;
  icu::StringByteSink<std::string> sink(&ascii);
  icu::IDNAInfo info;
  UErrorCode status = U_ZERO_ERROR;
  idna->nameToASCII_UTF8(icu::StringPiece(host.data(), static_cast<int32_t>(host.size())), sink, info, status);
  // A call is refused both when ICU reports failure and when it reports errors for the name.
  if (U_FAILURE(status) || info.hasErrors()) return std::nullopt;
  return ascii;
}

}  // namespace fnd
