#pragma once
#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "ui/Layer.h"

namespace ui {

// A layer that draws one string, unwrapped, from the top-left of its bounds and clipped to
// them (its text is rendered into a backing store of the bounds' size). The face comes from
// `font` and the size from `fontSize`, as on the phone, so either can change alone.
class TextLayer : public Layer {
 public:
  const std::string& string() const { return string_; }
  void setString(std::string s);
  const gfx::Font& font() const { return font_; }
  void setFont(const gfx::Font& f);
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  gfx::Color foregroundColor() const { return foregroundColor_; }
  void setForegroundColor(gfx::Color c);

  void drawContent(gfx::Context& context) const override;
  std::shared_ptr<Layer> copyProperties() const override;

 private:
  std::string string_;
  // The phone's defaults: 36-point text in white.
  gfx::Font font_ = gfx::Font::systemFont(36);
  double fontSize_ = 36;
  gfx::Color foregroundColor_ = gfx::Color::whiteColor();
};

}  // namespace ui
