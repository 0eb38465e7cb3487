#pragma once
#include "gfx/Geometry.h"

namespace ui {
class View;
}  // namespace ui

// Touch areas that differ from the bounds: negative insets widen the area, positive ones
// shrink it. A view without insets (or with all four back at zero) keeps the platform's
// own test.
void setHitTestEdgeInsets(ui::View& view, gfx::EdgeInsets insets);
gfx::EdgeInsets hitTestEdgeInsets(const ui::View& view);

// Hooks the insets into every view's point-inside test; run once at class-load time, later
// calls change nothing.
void ql_hitTestExtensionsLoad();
