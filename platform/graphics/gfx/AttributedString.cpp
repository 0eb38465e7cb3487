/*
 * Keeps UTF-8 text with attribute runs whose ranges count UTF-16 code units, converting between
 * the two by walking lead bytes. Runs stay sorted, contiguous, non-empty and cover [0, length),
 * with equal neighbours joined. Every edit rebuilds the run list and then calls normalize to
 * restore that shape.
 */
#include "gfx/AttributedString.h"

#include <algorithm>

namespace gfx {

namespace {

// UTF-16 units of the UTF-8 sequence that starts with this byte.
std::size_t unitsOf(unsigned char lead) { return lead >= 0xf0 ? 2 : 1; }
// Reads the sequence length from the lead byte alone; bytes after the lead are never checked.
std::size_t bytesOf(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
}

// A four-byte sequence counts as two units (a surrogate pair), and any shorter one counts as one.
std::size_t utf16Length(const std::string& text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); i += bytesOf(text[i])) n += unitsOf(text[i]);
  return n;
}

}  // namespace

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(utf16Length(text_)) {
  // Empty text has no runs, so attributesAt falls back to default attributes.
  if (length_ > 0) runs_.push_back({{0, length_}, std::move(attributes)});
}

// The walk stops at the first character boundary at or past index. For "a中😀b", index 3 falls
// inside the emoji's pair and returns 8, the byte after it.
std::size_t AttributedString::byteOffset(std::size_t index) const {
  std::size_t units = 0, i = 0;
  while (i < text_.size() && units < index) {
    units += unitsOf(text_[i]);
    i += bytesOf(text_[i]);
  }
  // The clamp matters when the last lead byte claims more bytes than the string has left.
  return std::min(i, text_.size());
}

std::size_t AttributedString::utf16Index(std::size_t offset) const {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text_.size() && i < offset; i += bytesOf(text_[i])) units += unitsOf(text_[i]);
  return units;
}

// Splits every run that crosses the range into a part before it, a changed middle and a part after
// it.
template <class F>
void AttributedString::apply(TextRange range, F change) {
  // Clamps the range to the text. For a length of 11, {20, 3} becomes from 11 to 11 and changes
  // nothing.
  std::size_t from = std::min(range.location, length_), to = std::min(range.end(), length_);
  if (from >= to) return;
  std::vector<Run> out;
  for (const Run& run : runs_) {
    std::size_t a = run.range.location, b = run.range.end();
    if (b <= from || a >= to) {
      out.push_back(run);
      continue;
    }
    // For "hello world" with one run {0, 11}, the range {6, 5} keeps {0, 6} unchanged and gives
    // {6, 5} the changed attributes.
    if (a < from) out.push_back({{a, from - a}, run.attributes});
    std::size_t ia = std::max(a, from), ib = std::min(b, to);
    out.push_back({{ia, ib - ia}, change(run.attributes)});
    if (b > to) out.push_back({{to, b - to}, run.attributes});
  }
  runs_ = std::move(out);
  // Splitting can leave neighbours that now match, and normalize joins them again.
  normalize();
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
  apply(range, [&](const TextAttributes& old) { return old.merged(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
  apply(range, [&](const TextAttributes&) { return attributes; });
}

void AttributedString::append(const AttributedString& other) {
  for (Run run : other.runs_) {
    // Shifts the other string's runs so they begin after this text's last unit.
    run.range.location += length_;
    runs_.push_back(run);
  }
  text_ += other.text_;
  length_ += other.length_;
  normalize();
}

TextAttributes AttributedString::attributesAt(std::size_t index) const {
  for (const Run& run : runs_) {
    if (index >= run.range.location && index < run.range.end()) return run.attributes;
  }
  // An index past the end takes the last run's attributes.
  return runs_.empty() ? TextAttributes{} : runs_.back().attributes;
}

void AttributedString::normalize() {
  std::vector<Run> out;
  for (const Run& run : runs_) {
    if (run.range.length == 0) continue;
    // Joining by adding lengths only works because the runs are contiguous and in order.
    if (!out.empty() && out.back().attributes == run.attributes) {
      out.back().range.length += run.range.length;
    } else {
      out.push_back(run);
    }
  }
  runs_ = std::move(out);
}

}  // namespace gfx
