#pragma once

namespace ui {
class ScrollView;
}  // namespace ui

// Scrolls to the end of the content; content smaller than the view scrolls to its start.
void scrollToBottom(ui::ScrollView& scrollView, bool animated);
void scrollToRight(ui::ScrollView& scrollView, bool animated);
