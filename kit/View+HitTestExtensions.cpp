/*
 * Lets a view's touch area be narrowed or widened by edge insets kept per view.
 * setHitTestEdgeInsets stores them in a ViewAttachment keyed by view. ql_hitTestExtensionsLoad
 * installs, once, a point-inside hook that tests points against the bounds adjusted by those
 * insets.
 */
#include "kit/View+HitTestExtensions.h"

#include <optional>

#include "core/util/ViewAttachment.h"
#include "ui/View.h"

namespace {

ViewAttachment<gfx::EdgeInsets>& hitTestInsets() {
  static ViewAttachment<gfx::EdgeInsets> insets;
  return insets;
}

}  // namespace

void setHitTestEdgeInsets(ui::View& view, gfx::EdgeInsets insets) { hitTestInsets()[view] = insets; }

gfx::EdgeInsets hitTestEdgeInsets(const ui::View& view) {
  auto* insets = hitTestInsets().find(view);
  // A view without stored insets reads as zero insets.
  return insets ? *insets : gfx::EdgeInsets{};
}

void ql_hitTestExtensionsLoad() {
  // The static initializer runs once, so repeated loads install the hook a single time.
  static const bool loaded = [] {
    ui::View::addPointInsideHook([](const ui::View& view, gfx::Point point, const ui::Event*) -> std::optional<bool> {
      // Views made outside shared ownership never carry insets (nor could they be keyed).
      if (view.weak_from_this().expired()) return std::nullopt;
      gfx::EdgeInsets insets = hitTestEdgeInsets(view);
      // Zero insets answer nullopt, which leaves the normal point-inside test to decide.
      if (insets == gfx::EdgeInsets{}) return std::nullopt;
      gfx::Rect b = view.bounds();
      // Negative insets enlarge the area: a left inset of −10 starts it 10 points left of the
      // bounds.
      gfx::Rect area{b.x() + insets.left, b.y() + insets.top, b.width() - (insets.left + insets.right),
                     b.height() - (insets.top + insets.bottom)};
      return area.contains(point);
    });
    return true;
  }();
  (void)loaded;
}
