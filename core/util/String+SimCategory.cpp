/*
 * Percent-escapes text as a URL component, taking "~" out of the unreserved set so it is escaped
 * too.
 */
#include "core/util/String+SimCategory.h"

#include "fnd/Text.h"
#include "fnd/Url.h"

std::string encodeURLWithEncoding(const std::string& text) {
  if (!fnd::isValidUtf8(text)) return {};
  static const fnd::CharacterSet kept = fnd::CharacterSet::unreserved().removing("~");
  return fnd::percentEscape(text, kept);
}
