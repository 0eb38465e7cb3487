/*
 * Colours the loading strip with its tint colour each time that tint changes.
 */
#include "features/web/ActivityWebLoadingView.h"

ActivityWebLoadingView::ActivityWebLoadingView(const gfx::Rect& frame) : ui::View(frame) {}

void ActivityWebLoadingView::tintColorDidChange() { setBackgroundColor(tintColor()); }
