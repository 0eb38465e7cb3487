#pragma once
#include <memory>
#include <string>

#include "fnd/Error.h"
#include "fnd/RunLoop.h"
#include "webview/WebEngine.h"
#include "webview/WebPage.h"
#include "webview/WebRequest.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;

namespace net {
class Transport;
}

namespace webview {

class WebView;

// The WebKitGTK side of one WebView: the WebKitWebView in its offscreen window, the
// decisions and load events turned into the view's delegate calls (posted to the main run
// loop), snapshots and the page's texts. Lives in the web engine's module.
class WebKitPage : public WebPage {
 public:
  explicit WebKitPage(WebView& view);
  ~WebKitPage() override;
  WebKitPage(const WebKitPage&) = delete;
  WebKitPage& operator=(const WebKitPage&) = delete;

  void load(const WebRequest& request, NavigationType type) override;
  void loadHTML(const std::string& html, const std::string& baseURL) override;
  void reload() override;
  void stop() override;
  bool isLoading() const override { return loading_; }
  bool isShowingHTMLString() const override { return loadedFromString_; }
  bool isPageGone() const override { return pageGone_; }
  std::string evaluate(const std::string& script) override;
  void resize(double width, double height) override;
  void scrollTo(double x, double y) override;
  void click(double x, double y) override;
  // Takes a new snapshot and the page's texts and size, soon.
  void scheduleRefresh();
  // The end of the engine page's session (the sign-in it was shown under): the page stops
  // at once with its web process, so no script, timer or request of it runs on, and goes;
  // what it showed goes too. A load under way fails as cancelled. The next load or reload
  // takes a page of the session then in use.
  void endWithSession();

  // Engine callbacks.
  bool decidePolicy(void* decision, int type);
  void loadChanged(int event);
  bool loadFailed(const std::string& url, const void* error);
  bool loadFailedWithTLSErrors(const std::string& url);
  void webProcessTerminated();

 private:
  struct Approval;
  // Takes an engine page unless the page has one; false without a display.
  bool hasEnginePage();
  void startTopLevel(WebRequest request, NavigationType type);
  void fetchCacheFirst(const WebRequest& request);
  void loadFetched(const std::string& baseURL, const std::string& body, const std::string& mimeType);
  void approve(const std::string& url);
  void armTimeOut(fnd::Seconds timeout);
  void decideLater(void* decision, const std::string& url, NavigationType type);
  void failTopLevel(const fnd::Error& error);
  // Runs `script` in `world` (null: the page's own) and answers its value as text; see
  // WebView::stringByEvaluatingJavaScript.
  std::string runScript(const char* world, const std::string& script);
  void refresh();
  template <class F>
  void post(F work);

  WebView& view_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* web_ = nullptr;
  std::shared_ptr<WebEngine::Session> session_;
  // Engine pages taken so far: what an engine page asked is answered only while it is hers.
  unsigned pagesTaken_ = 0;
  // The view's size in points, for the next engine page.
  double width_ = 0;
  double height_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  // The top-level load the app started and already offered to the delegate.
  std::string approvedURL_;
  bool hasApproval_ = false;
  std::string committedURL_;
  std::string htmlBaseURL_;
  std::string html_;
  bool loadedFromString_ = false;
  bool loading_ = false;
  bool failed_ = false;
  // The web process that ran the page has ended; until the next load starts there is no
  // page to ask, click or draw.
  bool pageGone_ = false;
  // Set while the engine's next "started" belongs to a load already reported as started.
  bool startReported_ = false;
  // The next failure is ours (a refusal, or a time-out reported as such): no call.
  bool swallowFailure_ = false;
  bool refreshPending_ = false;
  bool downloadRefused_ = false;
  unsigned generation_ = 0;
  std::shared_ptr<fnd::Cancellable> timeOut_;
  std::shared_ptr<void> fetch_;
  double pageScale_ = 1;
};

}  // namespace webview
