#pragma once
#include <memory>

#include "features/account/QLStyle.h"

namespace gfx {
class Image;
}  // namespace gfx

// The start screen's pictures and title offset per screen class.
class QLStartLoginTheme : public QLStyle {
 public:
  static std::shared_ptr<const gfx::Image> titleImage();
  // Points from the top of the page to the title picture.
  static double titleImageTop();
  static std::shared_ptr<const gfx::Image> loginTipImage();
};
