/*
 * Builds a screen that shows one web page. viewDidLoad adds the web view, a hidden loading bar and
 * a three-button toolbar, then posts the first load to the main queue. loadURL checks the address
 * and hands a request to the web view, and the web view's delegate calls, all received by this
 * controller, move the loading bar and the title. The buttons and the posted load reach the
 * controller through weak pointers. pageLoaded_ and loadPending_ decide what reload does.
 */
#include "webpage/WebPageController.h"

#include "fnd/RunLoop.h"
#include "net/NetError.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/Toolbar.h"
#include "ui/View.h"

namespace webpage {
namespace {

constexpr double kLoadingBarHeight = 2;

bool isWebAddress(const std::string& url) {
  auto parsed = fnd::Url::parse(url);
  if (!parsed) return false;
  auto scheme = parsed->scheme();
  return (scheme == "http" || scheme == "https") && !parsed->host().empty();
}

}  // namespace

WebPageController::WebPageController(const fnd::Url& url) : url_(url.absoluteString()) {}

// When the text does not parse, url_ stays empty; loadURL then reports it as an unsupported URL.
WebPageController::WebPageController(const std::string& urlText) {
  if (auto parsed = fnd::Url::parse(urlText)) url_ = parsed->absoluteString();
}

// Created on first use by viewDidLoad, loadURL or a button, and made to report to this controller
// through shared_from_this, so the controller must already be owned by a shared_ptr.
const std::shared_ptr<webview::WebView>& WebPageController::webView() {
  if (!webView_) {
    webView_ = std::make_shared<webview::WebView>();
    webView_->setDelegate(std::static_pointer_cast<WebPageController>(shared_from_this()));
  }
  return webView_;
}

// The colour is kept even before the view loads; viewDidLoad gives it to the bar it creates.
void WebPageController::setLoadingBarTintColor(gfx::Color color) {
  loadingBarTintColor_ = color;
  if (loadingBar_) loadingBar_->setBackgroundColor(color);
}

void WebPageController::setNavigationButtonsHidden(bool hidden) {
  navigationButtonsHidden_ = hidden;
  if (toolbar_) toolbar_->setHidden(hidden);
  // A new layout resizes the web view to fill, or to leave, the toolbar's space.
  if (isViewLoaded()) view()->setNeedsLayout();
}

void WebPageController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // The page starts below the bars, not under them.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto root = view();
  root->setBackgroundColor(gfx::Color::whiteColor());
  root->addSubview(webView());
  loadingBar_ = std::make_shared<ui::View>();
  loadingBar_->setBackgroundColor(loadingBarTintColor_);
  loadingBar_->setHidden(true);
  root->addSubview(loadingBar_);
  toolbar_ = std::make_shared<ui::Toolbar>();
  // A weak pointer, so that neither the toolbar, which the controller's view holds, nor the posted
  // load keeps the controller alive.
  auto weak = std::weak_ptr<WebPageController>(std::static_pointer_cast<WebPageController>(shared_from_this()));
  // Makes a button action that runs `text` in the page; the pointer is kept as is, so it must
  // outlive the button (string literals do).
  auto script = [weak](const char* text) {
    return [weak, text](ui::BarButtonItem&) {
      if (auto self = weak.lock()) self->webView()->stringByEvaluatingJavaScript(text);
    };
  };
  toolbar_->setItems({std::make_shared<ui::BarButtonItem>("后退", ui::BarButtonItemStyle::Plain, script("history.back()")),
                      std::make_shared<ui::BarButtonItem>("前进", ui::BarButtonItemStyle::Plain, script("history.forward()")),
                      std::make_shared<ui::BarButtonItem>("刷新", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
                        if (auto self = weak.lock()) self->reload();
                      })});
  toolbar_->setHidden(navigationButtonsHidden_);
  root->addSubview(toolbar_);
  // The subclass finishes its own setup first: its title, its handler, its cache policy.
  loadPending_ = true;
  fnd::mainQueue().async([weak] {
    if (auto self = weak.lock()) self->loadURL();
  });
}

void WebPageController::viewWillLayoutSubviews() {
  gfx::Rect bounds = view()->bounds();
  // When the toolbar is hidden the web view takes the full height; the toolbar keeps its full
  // height at the bottom either way.
  double toolbarHeight = navigationButtonsHidden_ ? 0 : ui::Toolbar::kDefaultHeight;
  toolbar_->setFrame(gfx::Rect(0, bounds.size.height - ui::Toolbar::kDefaultHeight, bounds.size.width,
                               ui::Toolbar::kDefaultHeight));
  webView()->setFrame(gfx::Rect(0, 0, bounds.size.width, bounds.size.height - toolbarHeight));
  // Applies the stored progress again, so the bar's width follows a change of the view's width.
  setLoadingBarProgress(progress_);
}

void WebPageController::loadURL() {
  loadPending_ = false;
  if (!isWebAddress(url_)) {
    // Goes through the virtual failure call, so subclasses hear this failure like any other, and
    // the title is restored.
    webViewDidFailLoad(*webView(), net::makeNetError(net::kErrorUnsupportedURL, url_));
    return;
  }
  webview::WebRequest request;
  request.url = url_;
  request.cachePolicy = cachePolicy_;
  webView()->loadRequest(request);
}

void WebPageController::reload() {
  // Once a page has loaded, the web view reloads whatever page it shows now. Before that, the
  // controller's own address is loaded, unless the first load is still pending. A failed non-web
  // address therefore fails again on each reload.
  if (pageLoaded_) {
    webView()->reload();
  } else if (!loadPending_) {
    loadURL();
  }
}

bool WebPageController::webViewShouldStartLoad(webview::WebView&, const webview::WebRequest& request,
                                               webview::NavigationType type) {
  return !shouldStart_ || shouldStart_(request, type);
}

void WebPageController::webViewDidStartLoad(webview::WebView& view) {
  // Shows the bar at a tenth of the width: 37.5 pt in a 375 pt wide view.
  setLoadingBarProgress(0.1);
  if (showsURLWhileLoading_) {
    // The title is saved only while nothing is saved, since on later loads the title is already an
    // address.
    if (titleBeforeLoad_.empty()) titleBeforeLoad_ = title();
    setTitle(view.request().url);
  }
}

void WebPageController::webViewDidFinishLoad(webview::WebView& view) {
  pageLoaded_ = true;
  setLoadingBarProgress(0);
  if (showsPageTitles_) {
    std::string pageTitle = view.stringByEvaluatingJavaScript("document.title");
    // An empty document.title falls back to the saved title, which is empty when addresses were
    // never shown.
    setTitle(pageTitle.empty() ? titleBeforeLoad_ : pageTitle);
  } else if (showsURLWhileLoading_) {
    setTitle(titleBeforeLoad_);
  }
}

void WebPageController::webViewDidFailLoad(webview::WebView&, const fnd::Error&) {
  setLoadingBarProgress(0);
  if (showsURLWhileLoading_) setTitle(titleBeforeLoad_);
}

void WebPageController::setLoadingBarProgress(double fraction) {
  progress_ = fraction;
  if (!loadingBar_) return;
  // A fraction of 0 or less hides the bar; the stored value lets layout reapply it once the bar
  // exists.
  loadingBar_->setHidden(fraction <= 0);
  loadingBar_->setFrame(gfx::Rect(0, 0, view()->bounds().size.width * fraction, kLoadingBarHeight));
}

}  // namespace webpage
