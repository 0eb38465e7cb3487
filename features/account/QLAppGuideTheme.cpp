/*
 * Supplies the first-run guide's measures and fonts. Each getter passes five string values, one
 * per screen class, through guideThemeConfig to ql_floatWithConfig or ql_fontWithConfig.
 */
#include "features/account/QLAppGuideTheme.h"

#include "kit/Font+QLUIConfiguration.h"
#include "kit/Number+QLUIConfiguration.h"

namespace {

// All five parameters share a type, so swapped arguments still compile. Callers pass them in the
// order iPhone4, iPhone5, iPhone6, iPhone6P, iPad.
QLUIConfig guideThemeConfig(const char* iPhone4, const char* iPhone5, const char* iPhone6, const char* iPhone6P,
                            const char* iPad) {
  return {{"iPhone4", iPhone4}, {"iPhone5", iPhone5}, {"iPhone6", iPhone6}, {"iPhone6P", iPhone6P}, {"iPad", iPad}};
}

}  // namespace

// The image top grows with the screen class: 18, then 42, then 72 from iPhone6 on.
double QLAppGuideTheme::guideImageTop() { return ql_floatWithConfig(guideThemeConfig("18", "42", "72", "72", "72")); }

double QLAppGuideTheme::guideImageSize() {
  return ql_floatWithConfig(guideThemeConfig("270", "270", "315", "315", "315"));
}

// The iPhone 6 value is smaller than the iPhone 5 one: its larger picture needs the room.
double QLAppGuideTheme::guideTitlePadding() {
  return ql_floatWithConfig(guideThemeConfig("16", "20", "12", "25", "25"));
}

gfx::Font QLAppGuideTheme::guideTitleFont() { return ql_fontWithConfig(guideThemeConfig("24", "24", "27", "27", "27")); }

double QLAppGuideTheme::guideSubTitlePadding() {
  return ql_floatWithConfig(guideThemeConfig("1", "0", "9", "9", "9"));
}

gfx::Font QLAppGuideTheme::guideSubTitleFont() {
  return ql_fontWithConfig(guideThemeConfig("16", "16", "18", "18", "18"));
}

double QLAppGuideTheme::guideSubTitleLineSpace() {
  return ql_floatWithConfig(guideThemeConfig("0", "0", "2", "2", "2"));
}

double QLAppGuideTheme::guideButtonPadding() {
  // Button padding grows from 7 on the smallest class to 24 from iPhone6 on.
  return ql_floatWithConfig(guideThemeConfig("7", "16", "24", "24", "24"));
}

double QLAppGuideTheme::guideButtonHeight() {
  return ql_floatWithConfig(guideThemeConfig("38", "38", "45", "45", "45"));
}

double QLAppGuideTheme::guidePageCotrolBottomPadding() {
  return ql_floatWithConfig(guideThemeConfig("12", "51", "56", "56", "56"));
}
