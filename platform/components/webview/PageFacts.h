#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/TextBox.h"

namespace webview {

// What a page tells of itself after a load, a script or a scroll: its visible texts with
// their boxes (CSS pixels are points) and its scrollable size. The answer comes from a page,
// which is hostile until shown otherwise, so reading it never throws and keeps only what a
// real page could show.
struct PageFacts {
  // Far more than a phone's screen shows at once; a page that reports more invents them.
  static constexpr std::size_t kMaxTexts = 2000;
  // A longer text is cut at a character boundary.
  static constexpr std::size_t kMaxTextBytes = 4096;
  // The engine lays pages out in 1/64 pixels held in 32 bits: no page is larger.
  static constexpr double kMaxLength = 33554432;

  std::vector<ui::TextBox> texts;
  double width = 0;
  double height = 0;

  // The facts script's JSON answer: {"texts": [[text, x, y, w, h], ...], "width": w,
  // "height": h}. nullopt unless it is a JSON object; within one, a box that is not a text
  // and four finite numbers with a positive size is skipped, a size that is not a finite
  // number counts as 0, and counts and sizes are bounded as above.
  static std::optional<PageFacts> read(std::string_view answer);
};

}  // namespace webview
