/*
 * Scrolls a scroll view to the end of its content along one axis, setting the other offset to
 * zero.
 */
#include "core/util/ScrollView+SimCategory.h"

#include <algorithm>

#include "ui/ScrollView.h"

void scrollToBottom(ui::ScrollView& scrollView, bool animated) {
  auto inset = scrollView.contentInset();
  // Content shorter than the view makes the end negative, so the inset wins: content 300, view
  // 500, insets 20 give max(-20, -180) = -20.
  double y = std::max(-inset.top, scrollView.contentSize().height -
                                      scrollView.bounds().size.height + inset.bottom);
  scrollView.setContentOffset({0, y}, animated);
}

void scrollToRight(ui::ScrollView& scrollView, bool animated) {
  auto inset = scrollView.contentInset();
  double x = std::max(-inset.left, scrollView.contentSize().width -
                                       scrollView.bounds().size.width + inset.right);
  scrollView.setContentOffset({x, 0}, animated);
}
