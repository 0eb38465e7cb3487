// The query writer over any JSON parameters.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fnd/Json.h"
#include "fnd/JsonDepth.h"
#include "net/QueryString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Parameters come from the app's code, never this deep; the parser guard is tested elsewhere.
  if (fnd::jsonTextTooDeep(text)) return 0;
  fnd::Json parameters = fnd::Json::parse(text, nullptr, false);
  if (parameters.is_discarded()) return 0;
  (void)net::queryString(parameters);
  return 0;
}
