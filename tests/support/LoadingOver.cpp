/*
 * Scans the shown overlays for one rooted at the given view that is not already hiding.
 */
#include "tests/support/LoadingOver.h"

#include "kit/SimOverlay.h"

namespace qltest {

bool loadingShownOver(const std::shared_ptr<ui::View>& view) {
  for (const auto& overlay : SimOverlay::shownOverlays()) {
    if (overlay->rootView() == view && !overlay->willHide()) return true;
  }
  return false;
}

}  // namespace qltest
