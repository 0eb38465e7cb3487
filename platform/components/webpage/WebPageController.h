#pragma once
#include <functional>
#include <memory>
#include <string>

#include "fnd/Url.h"
#include "gfx/Color.h"
#include "ui/ViewController.h"
#include "webview/WebView.h"
#include "webview/WebViewDelegate.h"

namespace ui {
class Toolbar;
class View;
}  // namespace ui

namespace webpage {

// A screen that shows one web page: a web view under a thin loading bar, its own back,
// forward and reload buttons at the bottom (hideable), and the page's address or title as
// the screen's title (each switchable). It loads its address when its view loads; only
// http and https addresses load, any other fails as an unsupported URL. Subclasses hear the
// loads through the WebViewDelegate calls (calling these first) and may refuse a load
// through the should-start handler.
class WebPageController : public ui::ViewController, public webview::WebViewDelegate {
 public:
  explicit WebPageController(const fnd::Url& url);
  // Text that is no URL leaves the controller without an address (reload loads nothing).
  explicit WebPageController(const std::string& urlText);

  const std::string& url() const { return url_; }
  const std::shared_ptr<webview::WebView>& webView();

  gfx::Color loadingBarTintColor() const { return loadingBarTintColor_; }
  void setLoadingBarTintColor(gfx::Color color);
  bool navigationButtonsHidden() const { return navigationButtonsHidden_; }
  void setNavigationButtonsHidden(bool hidden);
  bool showsURLWhileLoading() const { return showsURLWhileLoading_; }
  void setShowsURLWhileLoading(bool shows) { showsURLWhileLoading_ = shows; }
  bool showsPageTitles() const { return showsPageTitles_; }
  void setShowsPageTitles(bool shows) { showsPageTitles_ = shows; }
  webview::CachePolicy cachePolicy() const { return cachePolicy_; }
  void setCachePolicy(webview::CachePolicy policy) { cachePolicy_ = policy; }

  // Asked before every load; false refuses it. Unset, every load may start.
  using ShouldStartLoadHandler = std::function<bool(const webview::WebRequest&, webview::NavigationType)>;
  void setShouldStartLoadHandler(ShouldStartLoadHandler handler) { shouldStart_ = std::move(handler); }

  // The current page again, or the controller's address when no page has loaded yet.
  void reload();

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  bool webViewShouldStartLoad(webview::WebView& view, const webview::WebRequest& request,
                              webview::NavigationType type) override;
  void webViewDidStartLoad(webview::WebView& view) override;
  void webViewDidFinishLoad(webview::WebView& view) override;
  void webViewDidFailLoad(webview::WebView& view, const fnd::Error& error) override;

  // The loading bar, for its looks.
  const std::shared_ptr<ui::View>& loadingBar() const { return loadingBar_; }

 private:
  void loadURL();
  void setLoadingBarProgress(double fraction);

  std::string url_;
  std::shared_ptr<webview::WebView> webView_;
  std::shared_ptr<ui::View> loadingBar_;
  std::shared_ptr<ui::Toolbar> toolbar_;
  ShouldStartLoadHandler shouldStart_;
  gfx::Color loadingBarTintColor_{0, 0.48, 1, 1};
  webview::CachePolicy cachePolicy_ = webview::CachePolicy::UseProtocolCachePolicy;
  bool navigationButtonsHidden_ = false;
  bool showsURLWhileLoading_ = true;
  bool showsPageTitles_ = true;
  bool pageLoaded_ = false;
  // The first load is posted from viewDidLoad and has not run yet.
  bool loadPending_ = false;
  std::string titleBeforeLoad_;
  double progress_ = 0;
};

}  // namespace webpage
