/*
 * Paints a state's background as a one-colour image with rounded corners and an optional border,
 * drawn at the button's bounds as they are at the time of the call.
 */
#include "core/util/Button+QLButton.h"

#include "core/util/Image+SimCategory.h"
#include "gfx/Image.h"
#include "roundedcorners/RoundedCornerImage.h"
#include "ui/Button.h"

void setBackgroundColor(ui::Button& button, gfx::Color color, double cornerRadius,
                        std::optional<gfx::Color> borderColor, double borderWidth, unsigned state) {
  // The colour image and the current bounds size go to roundedCornerImage; the result is set only
  // for `state`.
  button.setBackgroundImage(roundedcorners::roundedCornerImage(imageWithColor(color), button.bounds().size,
                                                               cornerRadius, borderColor, borderWidth),
                            state);
}

void setBackgroundColor(ui::Button& button, gfx::Color color, double cornerRadius, unsigned state) {
  // No border: an empty border colour and a width of 0.
  setBackgroundColor(button, color, cornerRadius, std::nullopt, 0, state);
}
