// A page's bridge request, read as the web pages read it: the calls it asks for stay within
// their bound, and an "openBrowser" call opens only an http(s) address with a host.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/web/QLBridgeRequest.h"
#include "fnd/Text.h"
#include "fnd/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Most inputs would stop at the prefix; starting there reaches the reading behind it.
  const std::string url = QLBridgeRequest::kPrefix + std::string(reinterpret_cast<const char*>(data), size);
  auto request = QLBridgeRequest::read(url);
  if (!request || request->calls.size() > static_cast<std::size_t>(QLBridgeRequest::kMaxCallsPerBatch)) std::abort();
  for (const auto& call : request->calls) {
    if (call.method != "openBrowser") continue;
    auto opened = QLBridgeRequest::webPageToOpen(call.params);
    if (!opened) continue;
    auto again = fnd::Url::parse(*opened);
    const std::string scheme = again ? fnd::lowercased(again->scheme()) : std::string();
    if ((scheme != "http" && scheme != "https") || again->host().empty()) std::abort();
  }
  return 0;
}
