#pragma once
#include "features/account/QLStyle.h"
#include "gfx/Font.h"

// The first-run guide's sizes and fonts per screen class, in points.
class QLAppGuideTheme : public QLStyle {
 public:
  static double guideImageTop();
  static double guideImageSize();
  static double guideTitlePadding();
  static gfx::Font guideTitleFont();
  static double guideSubTitlePadding();
  static gfx::Font guideSubTitleFont();
  static double guideSubTitleLineSpace();
  static double guideButtonPadding();
  static double guideButtonHeight();
  static double guidePageCotrolBottomPadding();
};
