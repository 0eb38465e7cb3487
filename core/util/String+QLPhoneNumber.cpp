#include "core/util/String+QLPhoneNumber.h"

#include "fnd/Regex.h"

bool isMobilePhoneNumber(const std::string& text) {
  static const auto pattern = fnd::Regex::make(R"(^1[\d\*]{10}$)");
  // The whole text: ICU's "$" alone would also let a trailing line break through.
  return pattern->matches(text);
}
