#pragma once

namespace ui {
class ScrollView;
}  // namespace ui

// Tells the nearest SimSegmentPageScrollView above the list that it scrolled, so the header
// can follow; a page's list calls it from its own scroll callback. Nothing without one.
void triggerSegmentPageScrollView(ui::ScrollView& scrollView);
