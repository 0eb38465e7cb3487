#include "features/web/SimPictureTags.h"

#include <optional>

namespace {

constexpr auto npos = std::string_view::npos;

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isQuote(char c) { return c == '"' || c == '\''; }

// `word` is in lower case.
bool hasWordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lowered(text[at + i]) != word[i]) return false;
  }
  return true;
}

std::size_t findWord(std::string_view text, std::string_view word, std::size_t from) {
  for (std::size_t at = text.find(word[0], from); at != npos; at = text.find(word[0], at + 1)) {
    if (hasWordAt(text, at, word)) return at;
  }
  return npos;
}

// Where the one tag whose attributes start at `attributes` ends (one past its '>'), if it is
// a picture tag. Its attributes run to `runEnd`, the first '>' after them (or the text's
// end); "src=" may stand anywhere in that run after its first character, and the pattern's
// greedy run takes the last place that completes the tag. No quote comes after
// `lastQuote`, no '>' after `lastClose`.
std::optional<std::size_t> pictureTagEnd(std::string_view html, std::size_t attributes, std::size_t runEnd,
                                         std::size_t lastQuote, std::size_t lastClose) {
  for (std::size_t src = runEnd; src-- > attributes + 1;) {
    if (lowered(html[src]) != 's' || !hasWordAt(html, src, "src=") || src + 4 >= html.size() ||
        !isQuote(html[src + 4])) {
      continue;
    }
    // The source runs to the next quote of either kind and holds one character at least.
    // The search ends at the quote of the place tried before this one, at the latest, so
    // the places of one tag read its text once.
    const std::size_t value = src + 5;
    if (lastQuote == npos || value >= lastQuote) continue;
    const std::size_t closingQuote = html.find_first_of("\"'", value);
    if (closingQuote == value || closingQuote >= lastClose) continue;
    return html.find('>', closingQuote + 1) + 1;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string_view> SimPictureTags::find(std::string_view html) {
  std::vector<std::string_view> tags;
  const std::size_t lastClose = html.rfind('>');
  if (lastClose == npos) return tags;
  const std::size_t lastQuote = html.find_last_of("\"'");
  std::size_t from = 0;
  for (std::size_t open = findWord(html, "<img", from); open != npos; open = findWord(html, "<img", from)) {
    const std::size_t attributes = open + 4;
    std::size_t runEnd = html.find('>', attributes);
    if (runEnd == npos) runEnd = html.size();
    if (auto end = pictureTagEnd(html, attributes, runEnd, lastQuote, lastClose)) {
      tags.push_back(html.substr(open, *end - open));
      from = *end;
    } else {
      // A later "<img" before `runEnd` would try a part of the same places: none completes.
      from = runEnd;
    }
  }
  return tags;
}
