/*
 * Runs ICU regular expressions over UTF-8 text. Each call converts the subject to UTF-16 and
 * builds a fresh matcher from the shared compiled pattern, so no matcher state outlives a call.
 * Each ICU group offset is turned into a UTF-16 range and a byte range through a per-unit offset
 * table.
 */
#include "fnd/Regex.h"

#include <unicode/regex.h>

namespace fnd {

// Regex holds this through a shared pointer to const, so copies of a Regex share one compiled
// pattern.
struct Regex::Pattern {
  std::unique_ptr<icu::RegexPattern> compiled;
};

namespace {

// A subject in ICU's form, with the byte offset of each of its UTF-16 units.
struct Subject {
  // Members initialise in declaration order, so units is filled before unicode is built from its
  // buffer.
  explicit Subject(std::string_view text)
      : units(toUtf16(text)),
        unicode(units.data(), int32_t(units.size())),
        byteOffsets(utf16UnitByteOffsets(text)) {}

  std::u16string units;
  icu::UnicodeString unicode;
  // Indexed by UTF-16 position up to and including the subject's length, since a match may end
  // there. For "😀a12中b345", unit 3 maps to byte 5 and unit 5 to byte 7.
  std::vector<std::size_t> byteOffsets;
};

std::uint32_t icuFlags(std::uint32_t options) {
  std::uint32_t flags = 0;
  if (options & Regex::kCaseInsensitive) flags |= UREGEX_CASE_INSENSITIVE;
  if (options & Regex::kAllowCommentsAndWhitespace) flags |= UREGEX_COMMENTS;
  if (options & Regex::kIgnoreMetacharacters) flags |= UREGEX_LITERAL;
  if (options & Regex::kDotMatchesLineSeparators) flags |= UREGEX_DOTALL;
  if (options & Regex::kAnchorsMatchLines) flags |= UREGEX_MULTILINE;
  if (options & Regex::kUseUnixLineSeparators) flags |= UREGEX_UNIX_LINES;
  if (options & Regex::kUseUnicodeWordBoundaries) flags |= UREGEX_UWORD;
  return flags;
}

Regex::Match currentMatch(icu::RegexMatcher& matcher, const Subject& subject) {
  Regex::Match match;
  UErrorCode status = U_ZERO_ERROR;
  // groupCount() leaves out group 0, hence the <=. A group that took no part reports start -1 and
  // becomes nullopt, as does any failed status.
  for (int32_t group = 0; group <= matcher.groupCount(); ++group) {
    const int32_t start = matcher.start(group, status);
    const int32_t end = matcher.end(group, status);
    if (U_FAILURE(status) || start < 0) {
      match.groups.emplace_back(std::nullopt);
      continue;
    }
    const std::size_t byteStart = subject.byteOffsets[std::size_t(start)];
    const std::size_t byteEnd = subject.byteOffsets[std::size_t(end)];
    // Units [3,5) of the subject above become utf16 {3,2} and bytes {5,2}.
    match.groups.emplace_back(
        TextSpan{{std::size_t(start), std::size_t(end - start)}, {byteStart, byteEnd - byteStart}});
  }
  return match;
}

}  // namespace

std::optional<std::string> Regex::Match::text(std::string_view subject, std::size_t group) const {
  // The byte range only makes sense on the subject that was matched.
  if (group >= groups.size() || !groups[group]) return std::nullopt;
  const TextRange bytes = groups[group]->bytes;
  return std::string(subject.substr(bytes.location, bytes.length));
}

std::optional<Regex> Regex::make(std::string_view pattern, std::uint32_t options) {
  const std::u16string units = toUtf16(pattern);
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  auto compiled = std::unique_ptr<icu::RegexPattern>(
      icu::RegexPattern::compile(icu::UnicodeString(units.data(), int32_t(units.size())),
                                 icuFlags(options), parseError, status));
  // Any compile error, such as an unclosed group, yields nullopt. The parse position in parseError
  // is dropped.
  if (U_FAILURE(status) || !compiled) return std::nullopt;
  auto shared = std::make_shared<Pattern>();
  shared->compiled = std::move(compiled);
  return Regex(std::move(shared));
}

bool Regex::matches(std::string_view text) const {
  const Subject subject(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(subject.unicode, status));
  // matches() must consume the whole subject, unlike find(). The status is checked again after the
  // call.
  return U_SUCCESS(status) && matcher->matches(status) && U_SUCCESS(status);
}

bool Regex::search(std::string_view text) const { return firstMatch(text).has_value(); }

std::optional<Regex::Match> Regex::firstMatch(std::string_view text) const {
  const Subject subject(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(subject.unicode, status));
  if (U_FAILURE(status) || !matcher->find(0, status) || U_FAILURE(status)) return std::nullopt;
  return currentMatch(*matcher, subject);
}

std::vector<Regex::Match> Regex::allMatches(std::string_view text) const {
  const Subject subject(text);
  std::vector<Match> found;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(subject.unicode, status));
  if (U_FAILURE(status)) return found;
  // find() resumes after the previous match and steps past an empty one, so "x*" over "ab" yields
  // empty matches at 0, 1 and 2.
  while (matcher->find(status) && U_SUCCESS(status)) {
    found.push_back(currentMatch(*matcher, subject));
  }
  return found;
}

std::string Regex::replace(std::string_view text, std::string_view replacementTemplate) const {
  const Subject subject(text);
  const std::u16string templateUnits = toUtf16(replacementTemplate);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(subject.unicode, status));
  // On failure the input comes back unchanged, which looks the same as no match.
  if (U_FAILURE(status)) return std::string(text);
  const icu::UnicodeString result = matcher->replaceAll(
      icu::UnicodeString(templateUnits.data(), int32_t(templateUnits.size())), status);
  if (U_FAILURE(status)) return std::string(text);
  return toUtf8(std::u16string_view(result.getBuffer(), std::size_t(result.length())));
}

}  // namespace fnd
