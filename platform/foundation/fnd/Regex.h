#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fnd/Text.h"

namespace fnd {

// Regular expressions with the phone's syntax and semantics (ICU): \d, \w and character
// classes are Unicode-aware. Ranges are reported in UTF-16 units, as the phone reports them,
// and in bytes of the UTF-8 subject. A compiled pattern is immutable and may be shared
// between threads.
class Regex {
 public:
  enum Option : std::uint32_t {
    kNone = 0,
    kCaseInsensitive = 1 << 0,
    kAllowCommentsAndWhitespace = 1 << 1,
    kIgnoreMetacharacters = 1 << 2,
    kDotMatchesLineSeparators = 1 << 3,
    kAnchorsMatchLines = 1 << 4,
    kUseUnixLineSeparators = 1 << 5,
    kUseUnicodeWordBoundaries = 1 << 6,
  };

  struct Match {
    // Index 0 is the whole match, then each capture group; nullopt for a group that took no
    // part in the match.
    std::vector<std::optional<TextSpan>> groups;

    TextRange range() const { return groups.at(0)->utf16; }
    TextRange byteRange() const { return groups.at(0)->bytes; }
    // The text of a group within the subject the match came from; nullopt when the group
    // took no part.
    std::optional<std::string> text(std::string_view subject, std::size_t group = 0) const;
  };

  // nullopt when the pattern does not compile.
  static std::optional<Regex> make(std::string_view pattern, std::uint32_t options = kNone);

  // The whole text matches.
  bool matches(std::string_view text) const;
  // Some part of the text matches.
  bool search(std::string_view text) const;
  std::optional<Match> firstMatch(std::string_view text) const;
  // Non-overlapping matches, left to right.
  std::vector<Match> allMatches(std::string_view text) const;
  // Every match replaced by the template, where "$0".."$9" stand for groups and "\" escapes
  // the next character.
  std::string replace(std::string_view text, std::string_view replacementTemplate) const;

 private:
  struct Pattern;
  explicit Regex(std::shared_ptr<const Pattern> pattern) : pattern_(std::move(pattern)) {}

  std::shared_ptr<const Pattern> pattern_;
};

}  // namespace fnd
