// What a page reports of itself after a load: reading it never throws, and what it keeps
// stays within the bounds a real page could reach.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "webview/PageFacts.h"

namespace {

bool withinLength(double value) { return std::isfinite(value) && std::abs(value) <= webview::PageFacts::kMaxLength; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using webview::PageFacts;
  std::optional<PageFacts> facts;
  try {
    facts = PageFacts::read(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (...) {
    std::abort();
  }
  if (!facts) return 0;
  if (facts->texts.size() > PageFacts::kMaxTexts) std::abort();
  if (facts->width < 0 || facts->width > PageFacts::kMaxLength) std::abort();
  if (facts->height < 0 || facts->height > PageFacts::kMaxLength) std::abort();
  for (const auto& text : facts->texts) {
    if (text.text.size() > PageFacts::kMaxTextBytes) std::abort();
    const auto& box = text.box;
    if (!withinLength(box.x()) || !withinLength(box.y()) || !(box.width() > 0) || !(box.height() > 0) ||
        !withinLength(box.width()) || !withinLength(box.height()))
      std::abort();
  }
  return 0;
}
