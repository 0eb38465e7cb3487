/*
 * Reads a page's JSON answer without letting it throw. The parse reports failure instead of
 * throwing; boxes that pass textBoxOf are kept, up to kMaxTexts; and the two sizes are clamped.
 * The helpers turn any value that is not a finite number into nothing, which leaves the box out or
 * makes the size 0.
 */
#include "webview/PageFacts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <nlohmann/json.hpp>

namespace webview {
namespace {

std::optional<double> finiteNumber(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  double number = value.get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

double lengthOf(const nlohmann::json& facts, const char* key) {
  auto it = facts.find(key);
  auto number = it == facts.end() ? std::nullopt : finiteNumber(*it);
  // A missing or non-numeric size gives 0; a size of -5 gives 0, and 1e308 gives kMaxLength.
  return number ? std::clamp(*number, 0.0, PageFacts::kMaxLength) : 0;
}

// Cut before a continuation byte would split a character.
std::string boundedText(const std::string& text) {
  if (text.size() <= PageFacts::kMaxTextBytes) return text;
  std::size_t end = PageFacts::kMaxTextBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::optional<ui::TextBox> textBoxOf(const nlohmann::json& item) {
  // Exactly five elements, the first a string; shorter or longer boxes are skipped.
  if (!item.is_array() || item.size() != 5 || !item[0].is_string()) return std::nullopt;
  double numbers[4];
  for (std::size_t i = 0; i < 4; ++i) {
    auto number = finiteNumber(item[i + 1]);
    // A coordinate beyond kMaxLength rejects the whole box, as with an origin of 1e308.
    if (!number || std::abs(*number) > PageFacts::kMaxLength) return std::nullopt;
    numbers[i] = *number;
  }
  // Only the size must be positive; a negative origin is kept.
  if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return ui::TextBox{boundedText(item[0].get_ref<const std::string&>()),
                     gfx::Rect(numbers[0], numbers[1], numbers[2], numbers[3])};
}

}  // namespace

std::optional<PageFacts> PageFacts::read(std::string_view answer) {
  try {
    // With exceptions off, bad input gives a discarded value, which is not an object, so the
    // result is nullopt.
    auto facts = nlohmann::json::parse(answer, nullptr, false);
    if (!facts.is_object()) return std::nullopt;
    PageFacts read;
    if (auto texts = facts.find("texts"); texts != facts.end() && texts->is_array()) {
      for (const auto& item : *texts) {
        // Stops at 2000 kept boxes; skipped boxes do not count towards the limit.
        if (read.texts.size() == kMaxTexts) break;
        if (auto box = textBoxOf(item)) read.texts.push_back(std::move(*box));
      }
    }
    read.width = lengthOf(facts, "width");
    read.height = lengthOf(facts, "height");
    return read;
  } catch (...) {
    // Only memory can run out here; a page's answer is not worth the app.
    return std::nullopt;
  }
}

}  // namespace webview
