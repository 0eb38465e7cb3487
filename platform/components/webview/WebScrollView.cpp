/*
 * Passes each change of the scroll offset to the web view's callback, when one was given.
 */
#include "webview/WebScrollView.h"

namespace webview {

WebScrollView::WebScrollView(std::function<void()> offsetChanged) : offsetChanged_(std::move(offsetChanged)) {}

void WebScrollView::contentOffsetDidChange() {
  if (offsetChanged_) offsetChanged_();
}

}  // namespace webview
