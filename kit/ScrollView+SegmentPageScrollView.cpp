/*
 * Walks up from the scrolled list through its superviews and forwards the scroll to the first
 * SimSegmentPageScrollView found.
 */
#include "kit/ScrollView+SegmentPageScrollView.h"

#include "kit/SimSegmentPageScrollView.h"
#include "ui/ScrollView.h"

void triggerSegmentPageScrollView(ui::ScrollView& scrollView) {
  for (auto view = scrollView.superview(); view; view = view->superview()) {
    if (auto segmentPage = std::dynamic_pointer_cast<SimSegmentPageScrollView>(view)) {
      segmentPage->subScrollViewDidScroll(scrollView);
      return;
    }
  }
}
