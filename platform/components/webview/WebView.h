#pragma once
#include <memory>
#include <string>
#include <vector>

#include "fnd/Clock.h"
#include "ui/ScrollView.h"
#include "ui/TextBox.h"
#include "ui/View.h"
#include "webview/WebEngineModule.h"
#include "webview/WebRequest.h"
#include "webview/WebViewDelegate.h"

namespace webview {

class WebPage;

// A view that shows a web page: the real engine (WebKitGTK) in an offscreen window sized to
// the view in device pixels, zoomed to the screen's scale so CSS pixels are points. The
// view shows the engine's snapshot, refreshed after loads, scripts and scrolls; a tap
// clicks the page at that point, a drag scrolls it (the scroll view above the page).
//
// Only http(s), about:blank and HTML strings reach the engine; other schemes fail as
// unsupported URLs, file sub-resources load only into a page from a string whose base is
// the app's cache folder, TLS errors fail the load, pop-ups and downloads are refused.
// Pages are hostile: the view's own scripts (the page's texts and size, taps, scrolls) run
// in a script world of their own, whose globals the page cannot replace, and what they
// answer is read without trusting it (see PageFacts).
// Pages load in real time: wait for them with RunLoop::runUntil. Main thread only; make it
// with std::make_shared.
class WebView : public ui::View {
 public:
  explicit WebView(const gfx::Rect& frame = {});
  ~WebView() override;

  // May be the view itself (a subclass); held weakly.
  std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadRequest(const WebRequest& request);
  // The page's URL is `baseURL`, or "about:blank" when it is empty.
  void loadHTMLString(const std::string& html, const std::string& baseURL);
  void reload();
  void stopLoading();
  bool isLoading() const;
  // True while the page shown came from loadHTMLString (not from a request).
  bool isShowingHTMLString() const;
  // True from the end of the web process that ran the page (a crash, the system ending it, or
  // the end of its session) until the next load starts: the page is gone, and the view shows
  // nothing of it and passes it no taps. The delegate heard of a crash as a failed load.
  bool isPageGone() const;
  // The last request loaded (by the app or by the page).
  const WebRequest& request() const { return request_; }

  // Runs `script` in the page's own script world (it may call the page's functions, so
  // the page may also have replaced what it uses) and answers its value as JavaScript's
  // text: "" for undefined and for an error. Waits at most 5 s in a nested iteration of
  // the engine's own main context (never the app's run loop, so no app work runs
  // meanwhile); a script still running then answers "".
  std::string stringByEvaluatingJavaScript(const std::string& script);

  // Over the page: its content size follows the page's; bounces and scrolling switch as
  // for any scroll view.
  // Made on first use, as the engine's page is.
  const std::shared_ptr<ui::ScrollView>& scrollView();

  void layoutSubviews() override;
  std::string className() const override { return "WebView"; }
  std::vector<std::string> dumpTexts() const override;
  // The page's visible texts with their boxes, as of the last refresh.
  std::vector<ui::TextBox> dumpTextBoxes() const override;

  // Ends the web session, as the sign-in it belongs to ends: every page stops at once (no
  // script, timer or request of it runs on; one loading fails as cancelled), shows nothing
  // and counts as gone until its next load or reload, which starts in the next session; and
  // the session's cookies, cache and storage go, before `done` is called on the main run
  // loop. The next session starts from nothing.
  static void endSession(std::function<void()> done = {});

  // Starts the web engine ahead of the first page, a step at each idle moment of the main
  // run loop: its module, then its display, GTK and one page of `pageSize` (the size the
  // first view is expected to have) with its web process running, which the next view made
  // takes (see WebEngine::startWhenIdle). Until the first of those moments it costs nothing.
  static void startEngineWhenIdle(gfx::Size pageSize);
  static WebEngineState engineState();

 private:
  friend class WebKitPage;
  // The page's scrollable size, as the engine last reported it.
  void pageDidReport(double width, double height);
  void tapped(gfx::Point point);
  void scrolled();
  WebPage& page();

  std::weak_ptr<WebViewDelegate> delegate_;
  WebRequest request_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::vector<ui::TextBox> textBoxes_;
  bool applyingPageReport_ = false;
  std::unique_ptr<WebPage> page_;
};

}  // namespace webview
