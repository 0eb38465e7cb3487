#pragma once
#include <string>

#include "gfx/Font.h"
#include "ui/View.h"

namespace gfx {
class Path;
}  // namespace gfx

// The text badge of a tab item: the value in white on a red pill with a white rim and a
// gloss over its upper half, sized to the text (12 points wider, 6 taller).
class SimItemBadge : public ui::View {
 public:
  explicit SimItemBadge(const gfx::Rect& frame = {});

  const std::string& badgeValue() const { return badgeValue_; }
  void setBadgeValue(const std::string& value);
  const gfx::Font& font() const { return font_; }
  void setFont(const gfx::Font& font);
  // Resizes to the value and asks for a redraw; nothing while the value is empty.
  void updateDisplay();

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  bool overridesDraw() const override { return true; }
  std::string className() const override { return "SimItemBadge"; }
  std::vector<std::string> dumpTexts() const override { return {badgeValue_}; }

  // The outline of `rect` from the middle of its left side round its corners: the two upper
  // arcs of radius `upper`, the two lower of radius `lower`.
  static gfx::Path roundedPath(const gfx::Rect& rect, double upper, double lower);

 private:
  std::string badgeValue_;
  gfx::Font font_ = gfx::Font::boldSystemFont(11);
};
