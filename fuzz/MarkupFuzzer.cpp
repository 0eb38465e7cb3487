// The markup converter over any text: it never fails, its runs cover the whole text in
// order, and a value written with `literal` shows exactly as typed, without attributes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gfx/AttributedString.h"
#include "gfx/Color.h"
#include "gfx/Font.h"
#include "markup/MarkupConverter.h"

namespace {

const markup::StyleBook& styleBook() {
  static const auto* book = new markup::StyleBook{
      {"BigFont", {gfx::Font::boldSystemFont(15), std::nullopt}},
      {"SmallFont", {gfx::Font::systemFont(12), std::nullopt}},
      {"blueColor", {std::nullopt, gfx::Color::rgb(68, 205, 252)}},
      {"b", {gfx::Font::boldSystemFont(13), gfx::Color::whiteColor()}},
  };
  return *book;
}

void checkRuns(const gfx::AttributedString& text) {
  std::size_t covered = 0;
  for (const auto& run : text.runs()) {
    if (run.range.location != covered || run.range.length == 0) std::abort();
    covered = run.range.end();
  }
  if (covered != text.length()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRuns(markup::MarkupConverter::attributedString(text, styleBook()));

  auto typed = markup::MarkupConverter::attributedString(markup::MarkupConverter::literal(text), styleBook());
  checkRuns(typed);
  if (typed.string() != text) std::abort();
  for (const auto& run : typed.runs())
    if (run.attributes.font || run.attributes.color) std::abort();
  return 0;
}
