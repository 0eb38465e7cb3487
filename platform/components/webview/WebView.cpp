/*
 * Holds the app-facing web view and hands its work to an engine page, made lazily through the
 * engine module on first use. Loads, scripts, resizes, taps and scrolls go to that page, while the
 * page's size reports come back through pageDidReport. The static session end and early start
 * reach the engine module without making a page, and ending a session does not load the module.
 */
#include "webview/WebView.h"

#include "fnd/RunLoop.h"
#include "ui/TapGestureRecognizer.h"
#include "webview/WebEngineModule.h"
#include "webview/WebPage.h"
#include "webview/WebScrollView.h"
#include "webview/WebsiteDataFolders.h"

namespace webview {

WebView::WebView(const gfx::Rect& frame) : ui::View(frame) {
  setOpaque(false);
  setClipsToBounds(true);
}

WebView::~WebView() = default;

const std::shared_ptr<ui::ScrollView>& WebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = std::make_shared<WebScrollView>([this] { scrolled(); });
    scrollView_->setFrame(bounds());
    scrollView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    scrollView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& tap) {
      if (tap.state() == ui::GestureRecognizerState::Ended) tapped(tap.locationInView(this));
    }));
    addSubview(scrollView_);
  }
  return scrollView_;
}

WebPage& WebView::page() {
  if (!page_) {
    // The scroll view must exist before the page, since scrolled() reads scrollView_ directly and
    // pageDidReport sets its content size.
    scrollView();
    page_ = webEngineModule().makePage(*this);
    page_->resize(bounds().size.width, bounds().size.height);
  }
  return *page_;
}

void WebView::loadRequest(const WebRequest& request) {
  request_ = request;
  // A load by the app is top-level, so its main document is its own URL; a timeout of 0 or less
  // becomes 60 s before the page sees it.
  request_.mainDocumentURL = request.url;
  if (request_.timeout.count() <= 0) request_.timeout = fnd::Seconds(60);
  page().load(request_, NavigationType::Other);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  request_ = WebRequest{};
  // With an empty base the request's URL is about:blank, so request() shows a URL for a page
  // loaded from a string.
  request_.url = baseURL.empty() ? "about:blank" : baseURL;
  request_.mainDocumentURL = request_.url;
  page().loadHTML(html, baseURL);
}

void WebView::reload() { page().reload(); }

void WebView::stopLoading() {
  if (page_) page_->stop();
}

bool WebView::isLoading() const { return page_ && page_->isLoading(); }

bool WebView::isShowingHTMLString() const { return page_ && page_->isShowingHTMLString(); }

bool WebView::isPageGone() const { return page_ && page_->isPageGone(); }

std::string WebView::stringByEvaluatingJavaScript(const std::string& script) { return page().evaluate(script); }

void WebView::layoutSubviews() { page().resize(bounds().size.width, bounds().size.height); }

std::vector<std::string> WebView::dumpTexts() const {
  std::vector<std::string> texts;
  for (const auto& box : textBoxes_) texts.push_back(box.text);
  return texts;
}

std::vector<ui::TextBox> WebView::dumpTextBoxes() const { return textBoxes_; }

void WebView::endSession(std::function<void()> done) {
  // A sign-out need not load the engine that no page has needed.
  if (auto* engine = webEngineModuleIfLoaded()) {
    engine->endSession(std::move(done));
    return;
  }
  // With no engine loaded, only the website data folders start over, and done still runs later on
  // the main queue rather than inline.
  WebsiteDataFolders::startOver();
  if (done) fnd::mainQueue().async(std::move(done));
}

void WebView::startEngineWhenIdle(gfx::Size pageSize) {
  fnd::RunLoop::main().postWhenIdle([pageSize] { webEngineModule().startWhenIdle(pageSize.width, pageSize.height); });
}

WebEngineState WebView::engineState() {
  auto* engine = webEngineModuleIfLoaded();
  return engine ? engine->state() : WebEngineState{};
}

void WebView::pageDidReport(double width, double height) {
  // The flag keeps this content-size change from reaching the page as a scroll through scrolled().
  applyingPageReport_ = true;
  scrollView()->setContentSize({width, height});
  applyingPageReport_ = false;
}

void WebView::tapped(gfx::Point point) { page().click(point.x, point.y); }

void WebView::scrolled() {
  if (applyingPageReport_) return;
  gfx::Point offset = scrollView_->contentOffset();
  gfx::EdgeInsets inset = scrollView_->contentInset();
  // The inset is added so the page's own origin is the reference: an offset of (0, -20) with a top
  // inset of 20 scrolls the page to (0, 0).
  page().scrollTo(offset.x + inset.left, offset.y + inset.top);
}

}  // namespace webview
