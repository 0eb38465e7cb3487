#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "gfx/TextAttributes.h"

namespace gfx {

// A range in UTF-16 code units, as the phone counts text.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  std::size_t end() const { return location + length; }
  bool operator==(const TextRange&) const = default;
};

// UTF-8 text with attributes over UTF-16 ranges.
class AttributedString {
 public:
  struct Run {
    TextRange range;
    TextAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  // Length in UTF-16 code units.
  std::size_t length() const { return length_; }
  bool empty() const { return text_.empty(); }

  // Merges into the attributes over the range (clamped to the text).
  void addAttributes(const TextAttributes& attributes, TextRange range);
  // Replaces the attributes over the range.
  void setAttributes(const TextAttributes& attributes, TextRange range);
  void append(const AttributedString& other);

  TextAttributes attributesAt(std::size_t utf16Index) const;
  // Runs covering the whole text in order, neighbours with equal attributes joined.
  const std::vector<Run>& runs() const { return runs_; }

  // UTF-16 index ↔ UTF-8 byte offset of this text (clamped to the ends).
  std::size_t byteOffset(std::size_t utf16Index) const;
  std::size_t utf16Index(std::size_t byteOffset) const;

  bool operator==(const AttributedString&) const = default;

 private:
  template <class F> void apply(TextRange range, F change);
  void normalize();
  std::string text_;
  std::size_t length_ = 0;
  std::vector<Run> runs_;
};

}  // namespace gfx
