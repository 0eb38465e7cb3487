/*
 * Converts tagged text to attributed text in one pass over the markup. Text and decoded entities
 * are appended to the plain string, and a running count of UTF-16 units gives positions. Each
 * opening tag is pushed on a stack with the position where it starts. Closing a tag, or reaching
 * the end, removes it and records a span of its style together with its depth in the stack. The
 * spans are applied afterwards, ordered by depth. `literal` escapes the three characters that the
 * scanner reads as entities.
 */
#include "markup/MarkupConverter.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "gfx/TextAttributes.h"

namespace markup {

namespace {

struct OpenTag {
  std::string name;
  std::size_t start;  // UTF-16 index in the plain text
};

// The entities `literal` writes; other "&" sequences are kept as typed.
constexpr struct {
  std::string_view entity;
  char character;
} kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};

bool isTagName(std::string_view name) {
  for (char c : name)
    if (c == '<' || c == '>' || c == ' ' || c == '\n' || c == '\t') return false;
  return true;
}

// Counts UTF-16 units from UTF-8 by skipping continuation bytes and counting the lead byte of a
// four-byte sequence as two, for its surrogate pair: "正" (three bytes) is one unit, and a
// character whose lead byte is 0xF0 is two.
std::size_t utf16Units(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xc0) != 0x80) n += c >= 0xf0 ? 2 : 1;
  return n;
}

}  // namespace

gfx::AttributedString MarkupConverter::attributedString(std::string_view markup, const StyleBook& styles) {
  std::string plain;
  std::vector<OpenTag> open;
  struct Span {
    std::size_t start, end;
    const MarkupStyle* style;
    std::size_t depth;
  };
  std::vector<Span> spans;
  std::size_t units = 0;

  auto appendText = [&](std::string_view text) {
    plain += text;
    units += utf16Units(text);
  };
  auto close = [&](std::size_t index) {
    const OpenTag& tag = open[index];
    // A tag with no style, or one that enclosed no text, leaves no span; `index` is its depth,
    // used for the ordering below.
    if (auto it = styles.find(tag.name); it != styles.end() && units > tag.start)
      spans.push_back({tag.start, units, &it->second, index});
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
  };

  std::size_t i = 0;
  while (i < markup.size()) {
    char c = markup[i];
    if (c == '&') {
      bool decoded = false;
      for (const auto& e : kEntities) {
        if (markup.substr(i, e.entity.size()) == e.entity) {
          appendText(std::string_view(&e.character, 1));
          i += e.entity.size();
          decoded = true;
          break;
        }
      }
      // An "&" that starts none of the entities is kept as one character, and scanning resumes
      // right after it.
      if (!decoded) appendText(markup.substr(i++, 1));
      continue;
    }
    if (c != '<') {
      std::size_t next = markup.find_first_of("<&", i);
      if (next == std::string_view::npos) next = markup.size();
      appendText(markup.substr(i, next - i));
      i = next;
      continue;
    }
    std::size_t end = markup.find('>', i + 1);
    bool closing = i + 1 < markup.size() && markup[i + 1] == '/';
    std::string_view name =
        end == std::string_view::npos ? std::string_view() : markup.substr(i + (closing ? 2 : 1), end - i - (closing ? 2 : 1));
    // With no ">" ahead, or a name holding "<", a space or a line break, the "<" is plain text: in
    // "1 < 2 <BigFont>" the first name would be " 2 <BigFont", so that "<" stays.
    if (end == std::string_view::npos || !isTagName(name)) {
      appendText("<");
      ++i;
      continue;
    }
    if (closing) {
      for (std::size_t k = open.size(); k-- > 0;) {
        if (open[k].name == name) {
          // Tags opened inside it and never closed end with it.
          while (open.size() > k) close(open.size() - 1);
          break;
        }
      }
    } else {
      open.push_back({std::string(name), units});
    }
    i = end + 1;
  }
  while (!open.empty()) close(open.size() - 1);

  gfx::AttributedString result(plain);
  // Outer tags first, so that each inner one overrides what it sets.
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.depth < b.depth; });
  for (const Span& span : spans) {
    gfx::TextAttributes attributes;
    attributes.font = span.style->font;
    attributes.color = span.style->color;
    result.addAttributes(attributes, {span.start, span.end - span.start});
  }
  return result;
}

std::string MarkupConverter::literal(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace markup
