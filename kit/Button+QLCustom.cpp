/*
 * Builds the app's standard buttons from one Style record: three background colours, a corner
 * radius, an optional border colour, a title colour and a font size. styledButton draws a rounded
 * background image at the button's size for each of three control states, and gives each of those
 * states the style's title colour.
 */
#include "kit/Button+QLCustom.h"

#include <optional>

#include "core/util/Button+QLButton.h"
#include "gfx/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

struct Style {
  gfx::Color normal, highlighted, disabled;
  double cornerRadius;
  std::optional<gfx::Color> border;
  gfx::Color title;
  double fontSize;
};

// Shared by the subject and oval buttons. The oval copies it and changes only the corner radius
// and the font size.
const Style kSubject{gfx::Color::rgb(39, 184, 244), gfx::Color::rgb(26, 171, 231), gfx::Color::rgb(169, 227, 251),
                     5, std::nullopt, gfx::Color::whiteColor(), 16};

std::shared_ptr<ui::Button> styledButton(gfx::Size size, const Style& style) {
  auto button = ui::Button::make(ui::ButtonType::Custom, {0, 0, size.width, size.height});
  // A border colour gives a 1-pt border; without one the width is 0. Of the three styles here,
  // only the white one has a border.
  const double borderWidth = style.border ? 1 : 0;
  const std::pair<unsigned, gfx::Color> backgrounds[] = {{ui::ControlStateNormal, style.normal},
                                                         {ui::ControlStateHighlighted, style.highlighted},
                                                         {ui::ControlStateDisabled, style.disabled}};
  // Normal, highlighted and disabled each get their own image and title colour. Other states are
  // left as the button has them.
  for (const auto& [state, colour] : backgrounds) {
    setBackgroundColor(*button, colour, style.cornerRadius, style.border, borderWidth, state);
    button->setTitleColor(style.title, state);
  }
  button->titleLabel()->setFont(gfx::Font::systemFont(style.fontSize));
  return button;
}

}  // namespace

std::shared_ptr<ui::Button> subjectButtonWithSize(gfx::Size size) { return styledButton(size, kSubject); }

std::shared_ptr<ui::Button> whiteButtonWithSize(gfx::Size size) {
  return styledButton(size, {gfx::Color::whiteColor(), gfx::Color::rgb(242, 242, 242), gfx::Color::whiteColor(), 5,
                             gfx::Color::rgb(222, 222, 222), gfx::Color::black(), 16});
}

std::shared_ptr<ui::Button> ovalButtonWithSize(gfx::Size size) {
  Style oval = kSubject;
  oval.cornerRadius = 16;
  oval.fontSize = 14;
  return styledButton(size, oval);
}
