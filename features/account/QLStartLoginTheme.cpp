/*
 * Picks the start screen's title and tip pictures, and the title's top offset, for each screen
 * class through the QL configuration lookups. All phones share one picture name, and the iPad gets
 * the same name with "_ipad" appended.
 */
#include "features/account/QLStartLoginTheme.h"

#include "kit/Image+QLUIConfiguration.h"
#include "kit/Number+QLUIConfiguration.h"

namespace {

// The phones share one picture; the iPad has a larger one.
QLUIConfig startLoginPictureConfig(const std::string& name) {
  return {{"iPhone4", name}, {"iPhone5", name}, {"iPhone6", name}, {"iPhone6P", name},
          {"iPad", name + "_ipad"}};
}

}  // namespace

std::shared_ptr<const gfx::Image> QLStartLoginTheme::titleImage() {
  return ql_imageWithConfig(startLoginPictureConfig("login_root_title"));
}

double QLStartLoginTheme::titleImageTop() {
  // The offsets are given as strings per class, for example 30 points on iPhone4 and 80 on
  // iPhone6P.
  return ql_floatWithConfig(
      {{"iPhone4", "30"}, {"iPhone5", "73"}, {"iPhone6", "73"}, {"iPhone6P", "80"}, {"iPad", "73"}});
}

std::shared_ptr<const gfx::Image> QLStartLoginTheme::loginTipImage() {
  return ql_imageWithConfig(startLoginPictureConfig("login_root_tipimg"));
}
