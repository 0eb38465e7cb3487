#pragma once
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fnd {

// Characters that percent-escaping leaves alone. ASCII members are listed; a set may also
// admit every non-ASCII letter, mark and digit, as the phone's alphanumerics do.
class CharacterSet {
 public:
  explicit CharacterSet(std::string_view asciiCharacters = {});

  // The phone's sets of characters allowed in each URL component.
  static const CharacterSet& urlQueryAllowed();
  static const CharacterSet& urlPathAllowed();
  static const CharacterSet& urlHostAllowed();
  static const CharacterSet& urlFragmentAllowed();
  // Every character that may stand somewhere in a URL: the unreserved and reserved
  // characters and "%". Escaping with it only mends what would make a URL invalid.
  static const CharacterSet& urlAllowed();
  // Letters, marks and digits of every script.
  static const CharacterSet& alphanumerics();
  // RFC 3986 unreserved: A-Z a-z 0-9 - . _ ~
  static const CharacterSet& unreserved();

  CharacterSet adding(std::string_view asciiCharacters) const;
  CharacterSet removing(std::string_view asciiCharacters) const;
  bool contains(char32_t codePoint) const;

 private:
  std::bitset<128> ascii_;
  bool nonAsciiAlphanumerics_ = false;
};

// Escapes every character outside `allowed` as "%XX" per UTF-8 byte, with upper-case hex.
// Bytes that are not UTF-8 are always escaped.
std::string percentEscape(std::string_view text, const CharacterSet& allowed);
// Replaces every "%XX"; nullopt when a "%" is not followed by two hex digits or the result
// is not UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

// A host name as an engine puts it in an origin: IDNA (UTS #46, as browsers apply it) maps
// it to lower case and a label in Unicode to its punycode form ("例子.test" gives
// "xn--fsqu00a.test"). nullopt for a name IDNA refuses (a label too long, a character it
// disallows, a broken punycode label).
std::optional<std::string> asciiHostName(std::string_view host);

// A URL reference as RFC 3986 defines it, kept as written. Components are returned as they
// stand in the text (escapes kept); queryItems() decodes.
class Url {
 public:
  // nullopt for what the phone's URL parser refuses: an empty text, spaces, non-ASCII or
  // control characters, characters a URL never holds ("<", "\"", "{", ...), a "%" without
  // two hex digits, a bad scheme, port or host. Relative references are accepted.
  static std::optional<Url> parse(std::string_view text);

  const std::string& absoluteString() const { return text_; }
  // Empty when absent.
  std::string scheme() const { return part(scheme_); }
  std::string user() const { return part(user_); }
  std::string host() const { return part(host_); }
  std::optional<int> port() const { return port_; }
  std::string path() const { return part(path_); }
  // Without the "?" / "#"; nullopt when the text has no "?" / "#".
  std::optional<std::string> query() const;
  std::optional<std::string> fragment() const;
  bool hasAuthority() const { return host_.has_value(); }

  // The query's "&"-separated items, each split at its first "=" (value nullopt when there
  // is none), percent-decoded; "+" stays "+". An item that does not decode to UTF-8 is
  // kept as written.
  std::vector<std::pair<std::string, std::optional<std::string>>> queryItems() const;

  bool operator==(const Url& other) const { return text_ == other.text_; }

 private:
  struct Part {
    std::size_t begin = 0;
    std::size_t length = 0;
  };
  std::string part(const std::optional<Part>& p) const {
    return p ? text_.substr(p->begin, p->length) : std::string();
  }

  std::string text_;
  std::optional<Part> scheme_, user_, host_, path_, query_, fragment_;
  std::optional<int> port_;
};

}  // namespace fnd
