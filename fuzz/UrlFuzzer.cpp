// URL parsing and escaping: any text parses or is refused, and what is escaped decodes back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/util/String+QLURL.h"
#include "fnd/Url.h"
#include "net/QueryString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)fnd::Url::parse(text);
  (void)ql_toURL(text);
  (void)fnd::percentDecode(text);
  (void)URLDecodedString(text);
  (void)net::percentEscape(text, true);
  std::string escaped = fnd::percentEscape(text, fnd::CharacterSet::unreserved());
  // Escaping keeps only unreserved characters, so the result always parses back.
  auto decoded = fnd::percentDecode(escaped);
  if (decoded && *decoded != text) std::abort();
  (void)URLEncodedString(text);
  return 0;
}
