#pragma once
#include "fnd/Error.h"
#include "webview/WebRequest.h"

namespace webview {

class WebView;

// What a web view tells about its loads, always from the main run loop and never from
// inside the call that started a load. Every navigation (top level or frame) is offered to
// webViewShouldStartLoad exactly once before anything else happens to it; a refusal ends it
// with no network request and no further call. An allowed top-level load then gives
// did-start and either did-finish (an HTTP error page finishes too) or did-fail; a load
// replaced by another fails with net::kErrorCancelled. A page's navigation to a scheme the
// engine does not load, once allowed, fails as an unsupported URL when the page has no
// frames; with frames the engine cannot say which frame navigated, and a frame's refused
// navigation is not the page's failure, so nothing follows. A page whose web process ends,
// loading or long loaded, fails as net::kErrorNetworkConnectionLost with its URL, once
// (WebView::isPageGone() then says why); a reload loads it in a new process.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual bool webViewShouldStartLoad(WebView& /*view*/, const WebRequest& /*request*/, NavigationType /*type*/) {
    return true;
  }
  virtual void webViewDidStartLoad(WebView& /*view*/) {}
  virtual void webViewDidFinishLoad(WebView& /*view*/) {}
  // The error's user info carries the failing URL under net::kErrorURLKey.
  virtual void webViewDidFailLoad(WebView& /*view*/, const fnd::Error& /*error*/) {}
};

}  // namespace webview
