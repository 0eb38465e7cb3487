#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {
class Context;
}  // namespace gfx

// The app's bundle pictures, drawn from code so they can be redrawn at any scale: the
// loading frames, the result icons of the tips, the load-error picture, the launch pictures,
// the pull-to-refresh frames, the bar items' icons, the tab icons, the account fields' icons
// the alert card's button separator, the first-run guide's pages, the study tab's pictures and
// the video's buttons.
class ArtBook {
 public:
  struct Picture {
    std::string name;    // the name the app asks for
    std::string suffix;  // device suffix after the scale ("~ipad"), usually empty
    gfx::Size size;      // in points
    std::vector<int> scales;
    std::function<void(gfx::Context&)> draw;

    // "<name>@<scale>x<suffix>.png", as the bundle lookup expects.
    std::string fileName(int scale) const;
  };

  static std::vector<Picture> pictures();
};
