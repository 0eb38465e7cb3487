// URL parsing and escaping: any text parses or is refused, and UTF-8 text escaped with the
// unreserved set decodes back to itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fnd/Url.h"
#include "net/QueryString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)fnd::Url::parse(text);
  (void)fnd::percentDecode(text);
  (void)net::percentEscape(text, true);
  std::string escaped = fnd::percentEscape(text, fnd::CharacterSet::unreserved());
  // Escaping keeps only unreserved characters, so the result always parses back.
  auto decoded = fnd::percentDecode(escaped);
  if (decoded && *decoded != text) std::abort();
  return 0;
}
