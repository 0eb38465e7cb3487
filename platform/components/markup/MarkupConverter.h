#pragma once
#include <string>
#include <string_view>

#include "gfx/AttributedString.h"
#include "markup/MarkupStyle.h"

namespace markup {

// Turns text with named tags, such as "<BigFont>85%</BigFont><SmallFont>正确率</SmallFont>",
// into attributed text by a style book.
//
// Tags nest and the innermost one wins for each value it sets. A tag the style book does not
// name is dropped, and its text keeps the attributes around it. A closing tag ends the
// nearest open tag of its name; one that matches nothing is dropped. A "<" that starts no
// tag, and a line break, stay in the text as they are. Text outside every tag carries no
// attributes, so it shows in the label's own font and colour.
//
// Values from outside (server texts, names) go in through `literal`, so that a value that
// holds "<" or "&" shows as typed instead of opening a tag.
class MarkupConverter {
 public:
  static gfx::AttributedString attributedString(std::string_view markup, const StyleBook& styles);

  // The value written so that the converter shows it as typed.
  static std::string literal(std::string_view value);
};

}  // namespace markup
