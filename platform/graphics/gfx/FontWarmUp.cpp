#include "gfx/FontWarmUp.h"

#include "gfx/AttributedString.h"
#include "gfx/Font.h"
#include "gfx/TextAttributes.h"
#include "gfx/TextLayout.h"

namespace gfx {

FontWarmUp::FontWarmUp() {
  TextLayout::prepare();
  thread_ = std::thread([] {
    // Latin and CJK in the regular weight, which every screen uses; the bold face opens when
    // a screen asks for it (opening it here cost a start screen without bold text more than
    // it saved). Every sign of the sample is in the regular face, as the warm-up requires.
    TextAttributes attributes;
    attributes.font = Font::systemFont(17);
    TextLayout::warmUp(AttributedString("Aa1,陪伴孩子", attributes));
  });
}

FontWarmUp::~FontWarmUp() { thread_.join(); }

}  // namespace gfx
