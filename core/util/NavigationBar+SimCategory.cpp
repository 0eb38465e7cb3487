/*
 * Keeps one process-wide saved background picture; the status-bar style is saved and restored by
 * SimCommonTool alongside it. Each save overwrites the slot, and each restore empties it.
 */
#include "core/util/NavigationBar+SimCategory.h"

#include <memory>
#include <utility>

#include "gfx/Image.h"
#include "kit/SimCommonTool.h"
#include "ui/NavigationBar.h"

namespace {
std::shared_ptr<const gfx::Image>& savedBackground() {
  static std::shared_ptr<const gfx::Image> image;
  return image;
}
}  // namespace

void saveNavBgImage(ui::NavigationBar& bar) {
  savedBackground() = bar.backgroundImage();
  SimCommonTool::saveStatusBarStyle();
}

void restoreNavBgImage(ui::NavigationBar& bar) {
  // The exchange empties the slot, so a second restore leaves the bar as it is; a null saved
  // picture never replaces the bar's current one, though restoreStatusBarStyle is called either
  // way.
  if (auto image = std::exchange(savedBackground(), nullptr)) bar.setBackgroundImage(image);
  SimCommonTool::restoreStatusBarStyle();
}
