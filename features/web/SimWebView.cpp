/*
 * Shows either a question's HTML or a web page in one web view, and reports the end of each load
 * through completeLoad_ with finishStatus_ (0 while loading, 1 finished, 2 failed). For HTML,
 * loadHTMLString finds the picture tags, rewrites double-quoted http sources to files of the image
 * cache, fetches the missing files one at a time, waits for them to appear on disk, then loads a
 * page template around the body with the cache folder as its base address. For a URL, loadURL
 * sends a request with the set cache policy and timeout. Start, finish and fail callbacks count
 * the loads in flight to move a loading bar; a marker request made after the page's load event
 * ends the progress, sizes the frame to the content, and shows a spinner or a retry tip over the
 * page while pictures are missing. loadCount_ goes up with each new load, so waits left over from
 * an older load stop.
 */
#include "features/web/SimWebView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "colorutility/ColorUtility.h"
#include "core/util/Image+SimCategory.h"
#include "core/util/View+SimCategory.h"
#include "features/web/ActivityWebLoadingView.h"
#include "features/web/SimPictureTags.h"
#include "fnd/Log.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "fnd/Timer.h"
#include "gfx/Image.h"
#include "kit/SimEmptyView.h"
#include "kit/SimLoading.h"
#include "media/SimImagePickerKit.h"
#include "media/SimPhotoBrowser.h"
#include "net/NetError.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/GradientLayer.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "webimage/ImageCache.h"
#include "webimage/ImageDownloader.h"
#include "webimage/ImagePrefetcher.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The template's click handler sends the page to this prefix followed by the picture's src;
// handlerRequest catches it.
constexpr const char* kImageClickPrefix = "webimage:click:";
// Requested by a hidden iframe after the page's load event; webViewShouldStartLoad takes it as the
// end of loading and never loads it.
constexpr const char* kLoadCompleteMarker = "webviewprogress:///complete";
// Failed loads of addresses with this prefix are ignored in webViewDidFailLoad.
constexpr const char* kBridgePrefix = "hybird://method/";
// A clicked link ending with this is reported as handled and not loaded.
constexpr const char* kRefusedPictureLinkSuffix = "VQPIC";
constexpr double kLoadingBarHeight = 2;
constexpr double kEmptyQuestionHeight = 30;
// Pictures no larger than this many square points (icons, small formulas) do not open.
constexpr double kSmallestBrowsedPictureArea = 2000;
// Masks shorter than this get a small centred spinner; taller ones get the full loading view.
constexpr double kSpinnerMaskHeight = 50;
// Checks every 50 ms for at most 5 s: about 100 checks before the page loads regardless.
constexpr fnd::Seconds kPictureFileCheckInterval = 50ms;
constexpr fnd::Seconds kPictureFileWaitLimit = 5s;
constexpr fnd::Seconds kProgressAnimationDuration = 200ms;

// A page script that asks for the load-end marker once the window's load event has fired.
constexpr const char* kLoadListenerScript =
    "window.addEventListener('load',function() { var iframe = document.createElement('iframe');"
    "iframe.style.display = 'none';iframe.src = 'webviewprogress:///complete';"
    "document.body.appendChild(iframe);}, false);";

// strtod reads only the leading number: "6.1.3" gives 6.1, below 7.
bool isBelowSystemVersion7() { return std::strtod(ui::Screen::main().systemVersion().c_str(), nullptr) < 7; }

// printf's "%f", as the page template has always written its numbers.
std::string webViewDecimal(double value) {
  char text[64];
  // "%f" writes six decimals: 14 becomes "14.000000".
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// The image cache's folder as the page's base URL, so its file pictures may load.
std::string questionPageBaseURL() {
  // The closing slash makes relative file names resolve inside the folder.
  return "file://" + webimage::ImageCache::shared().directory().string() + "/";
}

void replaceAllInQuestion(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on after the inserted text, so a replacement that contains `from` is not
  // replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// `path` lies inside `folder` once both are resolved (no "..", no link leading out).
bool isInsideFolder(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  // weakly_canonical resolves "..", "." and links in the part of the path that exists; a failure
  // counts as outside.
  fs::path resolved = fs::weakly_canonical(path, ec);
  if (ec) return false;
  fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  auto mismatch = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  // Every component of the folder must open the path, and the path must have at least one more, so
  // the folder itself is not inside it. "/c/a.png" is inside "/c"; "/c/../x" resolves to "/x" and
  // is not.
  return mismatch.first == base.end() && mismatch.second != resolved.end();
}

}  // namespace

// Callbacks of this class take shared_from_this, so a view must be owned by a shared pointer, as
// make creates it.
std::shared_ptr<SimWebView> SimWebView::make(const gfx::Rect& frame) {
  auto view = std::make_shared<SimWebView>(frame);
  view->setDelegate(std::static_pointer_cast<webview::WebViewDelegate>(view));
  // The scroll view joins its superview, which takes a view already owned.
  view->scrollView()->setBounces(false);
  // Below system version 7, image views inside the scroll view are hidden.
  if (isBelowSystemVersion7()) {
    for (const auto& subview : view->scrollView()->subviews()) {
      if (std::dynamic_pointer_cast<ui::ImageView>(subview)) subview->setHidden(true);
    }
  }
  return view;
}

SimWebView::SimWebView(const gfx::Rect& frame) : webview::WebView(frame) {
  setAutoresizingMask(ui::AutoresizingNone);
  setBackgroundColor(gfx::Color::whiteColor());
  setClipsToBounds(true);
  setOpaque(false);
  // The token goes with the view, so the block never outlives it.
  audioStopObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
      kSimWebListenAudioStopNoti, nullptr, [this](const fnd::Notification&) { stopAllAudio(); });
}

SimWebView::~SimWebView() {
  fnd::log("SimWebView dealloc");
  // The observer goes first, so a stop notification cannot reach the view while the rest of it is
  // torn down.
  audioStopObserver_.reset();
  // Stops a prefetch still running; its completion holds only a weak reference.
  if (imagePrefetcher_) imagePrefetcher_->cancelPrefetching();
}

// Built once, at the top content inset, 2 points high, stretching with the view's width.
const std::shared_ptr<ActivityWebLoadingView>& SimWebView::loadingBarView() {
  if (!loadingBarView_) {
    double top = scrollView()->contentInset().top;
    loadingBarView_ = std::make_shared<ActivityWebLoadingView>(gfx::Rect(0, top, bounds().size.width, kLoadingBarHeight));
    loadingBarView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    if (isBelowSystemVersion7()) {
      auto gradient = std::make_shared<ui::GradientLayer>();
      gradient->setFrame(loadingBarView_->bounds());
      gradient->setColors({gfx::Color::black().withAlpha(0.25), gfx::Color::black().withAlpha(0)});
      loadingBarView_->layer()->addSublayer(gradient);
    }
  }
  return loadingBarView_;
}

// Question load

void SimWebView::loadHTMLString(const std::string& html, CompleteLoad complete) {
  // The same HTML that already finished loading is not loaded again: the last status is reported
  // once more.
  if (html == htmlContent_ && isContentFinishLoad()) {
    if (completeLoad_) completeLoad_(*this, finishStatus_);
    return;
  }
  // Marks a new load, so a picture-file wait left from an earlier one stops.
  ++loadCount_;
  htmlContent_ = html;
  completeLoad_ = std::move(complete);
  setupImagePrefeter(html);
  // setupImagePrefeter fills localHtml_ only when the HTML has picture tags; only then are
  // pictures fetched before the load.
  if (!localHtml_.empty()) {
    prefetchImageURL();
  } else {
    loadHtmlContent();
  }
}

void SimWebView::setupImagePrefeter(const std::string& html) {
  if (imagePrefetcher_) imagePrefetcher_->cancelPrefetching();
  imagePrefetcher_.reset();
  failedImageCount_ = 0;
  pictures_.clear();
  localHtml_.clear();
  auto& cache = webimage::ImageCache::shared();
  // The tags are views into `html`, which outlives this loop.
  const auto tags = SimPictureTags::find(html);
  for (std::string_view tag : tags) {
    // Only double-quoted sources are taken; a single-quoted one stays remote.
    auto start = tag.find("src=\"");
    if (start == std::string_view::npos) continue;
    std::string_view rest = tag.substr(start + 5);
    std::string source(rest.substr(0, rest.find('"')));
    // Only sources starting with "http" that parse as addresses are fetched; a source seen twice
    // is kept once.
    if (!source.starts_with("http") || !fnd::Url::parse(source)) continue;
    bool known = std::any_of(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return p.source == source; });
    if (!known) pictures_.push_back({source, cache.defaultCachePathForKey(webimage::ImageCache::cacheKeyForURL(source))});
  }
  // With no tags localHtml_ stays empty, so the template takes htmlContent_ as it is.
  if (tags.empty()) return;
  localHtml_ = html;
  // Each occurrence of a source becomes the file address of its cache entry, so the page reads the
  // picture from disk.
  for (const auto& picture : pictures_) replaceAllInQuestion(localHtml_, picture.source, "file://" + picture.file.string());
}

void SimWebView::prefetchImageURL() {
  std::vector<std::string> missing;
  std::error_code ec;
  for (const auto& picture : pictures_) {
    if (!fs::exists(picture.file, ec)) missing.push_back(picture.source);
  }
  // Every file is already there: load at once.
  if (missing.empty()) {
    loadHtmlContent();
    return;
  }
  if (imagePrefetcher_) imagePrefetcher_->cancelPrefetching();
  failedImageCount_ = 0;
  std::string list;
  for (const auto& url : missing) list += (list.empty() ? "" : ", ") + url;
  fnd::log("fetchURLs:(" + list + ")");
  imagePrefetcher_ = std::make_shared<webimage::ImagePrefetcher>();
  // One download at a time.
  imagePrefetcher_->setMaxConcurrentDownloads(1);
  std::weak_ptr<SimWebView> weak = std::static_pointer_cast<SimWebView>(shared_from_this());
  imagePrefetcher_->prefetchURLs(std::move(missing), nullptr, [weak](std::size_t finished, std::size_t skipped) {
    if (auto self = weak.lock()) self->finishLoadHtmlImage(finished, skipped);
  });
}

void SimWebView::finishLoadHtmlImage(std::size_t finishedCount, std::size_t skipCount) {
  fnd::log("finishLoadHtmlImage:" + std::to_string(finishedCount));
  // Pictures the prefetch skipped are kept as the count of failures.
  failedImageCount_ = skipCount;
  // This runs inside the prefetcher's own completion: let it return before it goes.
  fnd::mainQueue().async([done = std::move(imagePrefetcher_)] {});
  // Some pictures did not come: load now, without waiting for files that will not be written.
  if (skipCount > 0) {
    loadHtmlContent();
    return;
  }
  waitForPictureFiles(loadCount_, 0);
}

// The cache writes its files on a queue of its own, so they may land a little after the
// prefetch reports. No nested run loop: a timer checks, and a newer load ends the wait.
void SimWebView::waitForPictureFiles(unsigned load, double waited) {
  // A newer load changed loadCount_: this wait belongs to an old one and ends.
  if (load != loadCount_) return;
  if (pictureFilesExist() || waited >= kPictureFileWaitLimit.count()) {
    loadHtmlContent();
    return;
  }
  std::weak_ptr<SimWebView> weak = std::static_pointer_cast<SimWebView>(shared_from_this());
  fnd::mainQueue().after(kPictureFileCheckInterval, [weak, load, waited] {
    if (auto self = weak.lock()) self->waitForPictureFiles(load, waited + kPictureFileCheckInterval.count());
  });
}

bool SimWebView::pictureFilesExist() const {
  std::error_code ec;
  return std::all_of(pictures_.begin(), pictures_.end(), [&](const Picture& p) { return fs::exists(p.file, ec); });
}

void SimWebView::loadHtmlContent() {
  stopLoading();
  // Zero size and status 0 until this load reports.
  scrollSize_ = {};
  finishStatus_ = 0;
  // Empty HTML loads nothing: the frame becomes 30 points high and status 1 is reported at once.
  if (htmlContent_.empty()) {
    gfx::Rect frame = this->frame();
    frame.size.height = kEmptyQuestionHeight;
    setFrame(frame);
    finishStatus_ = 1;
    if (completeLoad_) completeLoad_(*this, 1);
    return;
  }
  std::string page = formatedHtmlContent();
  // Scrolling stays off during the load; updateContentSize turns it back on.
  switchScrollingOffForLoad();
  webview::WebView::loadHTMLString(page, questionPageBaseURL());
}

void SimWebView::switchScrollingOffForLoad() {
  // Only a switch made here is recorded, so scrolling a caller turned off stays off.
  if (!scrollView()->isScrollEnabled()) return;
  scrollView()->setScrollEnabled(false);
  scrollingSwitchedOff_ = true;
}

std::string SimWebView::formatedHtmlContent() const {
  std::string badge;
  // Only a positive order number gets a badge, in a font 2 points smaller than the text.
  if (orderNum_ > 0) {
    badge = "<span style=\"background:#8f8f8f;color:#fff;padding:0px 4px 0px 4px;float:left;font-size:" +
            webViewDecimal(fontSize_ - 2) +
            "px;font-family:'Arial';border-radius:2px;-moz-border-radius:2px; -webkit-border-radius:2px;\">" +
            std::to_string(orderNum_) + "</span>&nbsp;&nbsp;";
  }
  // The body with file pictures, when there are any; the template's load script caps each picture
  // at the view's width less 20 points and makes a tap on it send the picture-click address.
  const std::string& body = localHtml_.empty() ? htmlContent_ : localHtml_;
  return "<!DOCTYPE html><html>\n"
         "<head>\n"
         "<script type=\"text/javascript\">\n"
         "window.onload=function(){\n"
         "for(var i=0;i< document.getElementsByTagName(\"img\").length;i++){var imgeElement = "
         "document.getElementsByTagName(\"img\")[i];imgeElement.style.maxWidth=\"" +
         webViewDecimal(bounds().size.width - 20) + "px\";imgeElement.onclick=function(){document.location=\"" +
         kImageClickPrefix + "\"+this.src;};}}</script>\n" +
         "<style type=\"text/css\"> \n" + "body {font-family: \"Times New Roman\"; word-wrap:break-word; border:1px;font-size:" +
         webViewDecimal(fontSize_) + "px; color:#" + colorutility::ColorUtility::hexString(textColor_) +
         "; line-height: " + webViewDecimal(lineHeight_) + "px; padding:5px 5px;}\n" + "</style> \n" + "</head> \n" +
         "<body>" + badge + body + "<script src=" + fnd::Settings::shared().questionScriptAddress() +
         "></script></body></html>";
}

// URL loads

void SimWebView::loadURL(std::shared_ptr<const fnd::Url> url, CompleteLoad complete) {
  // The pointers are compared, not the addresses: only the same Url object, already finished, is
  // reported again without loading.
  if (url && url == webviewURL_ && finishStatus_ == 1) {
    if (completeLoad_) completeLoad_(*this, 1);
    return;
  }
  ++loadCount_;
  scrollSize_ = {};
  webviewURL_ = std::move(url);
  completeLoad_ = std::move(complete);
  finishStatus_ = 0;
  // A null address clears the state and loads nothing.
  if (webviewURL_) loadWebviewURL();
}

void SimWebView::loadURLStr(const std::string& text, CompleteLoad complete) {
  std::optional<fnd::Url> url;
  // The decoded text is tried first, then the text as given; "http%3A%2F%2Fa.test" parses only
  // once decoded.
  if (auto decoded = fnd::percentDecode(text)) url = fnd::Url::parse(*decoded);
  if (!url) url = fnd::Url::parse(text);
  loadURL(url ? std::make_shared<const fnd::Url>(*url) : nullptr, std::move(complete));
}

void SimWebView::loadWebviewURL() {
  webview::WebRequest request;
  request.url = webviewURL_->absoluteString();
  request.cachePolicy = cachePolicy_;
  // A request interval of zero or less gives a 60-second timeout.
  request.timeout = fnd::Seconds(requestInterval_ > 0 ? requestInterval_ : 60);
  loadRequest(request);
}

void SimWebView::reloadWebView() {
  // A load in progress is stopped, so its bar is hidden.
  if (showLoadingBar_ && isLoading() && loadingBarView_) loadingBarView_->setAlpha(0);
  stopLoading();
  if (webviewURL_) {
    // A request made before is reloaded behind a snapshot; with none, the address is requested
    // afresh.
    if (!request().url.empty()) {
      doReloadWeb();
    } else {
      loadWebviewURL();
    }
  }
  if (reLoad_) reLoad_();
}

void SimWebView::doReloadWeb() {
  if (reloadPreview_) reloadPreview_->removeFromSuperview();
  reloadPreview_ = std::make_shared<ui::ImageView>(imageFromView(*this));
  // The snapshot is shown only when its size matches the view's; finishLoadProgress removes it.
  if (reloadPreview_->bounds() == bounds()) {
    addSubview(reloadPreview_);
  }
  reload();
}

void SimWebView::timerLoadHTMLString(fnd::Timer& timer) {
  switchScrollingOffForLoad();
  const auto& info = timer.userInfo();
  // The timer's user info is the HTML when it is a string; otherwise an empty page loads, with no
  // base address.
  webview::WebView::loadHTMLString(info.is_string() ? info.get<std::string>() : std::string(), "");
}

// Page facts

void SimWebView::stopAllAudio() { stringByEvaluatingJavaScript("stopPlay();"); }

void SimWebView::willMoveToWindow(ui::Window* window) {
  webview::WebView::willMoveToWindow(window);
  // Audio stops whenever the view enters a window.
  if (window) stopAllAudio();
}

// Reads the page's computed background: "rgb(255, 240, 200)" becomes "255,240,200" and the colour
// 1, 0.94, 0.78; text without "rgb", or fewer than three numbers, gives white.
gfx::Color SimWebView::webViewPageBackgroundColor() {
  std::string text =
      stringByEvaluatingJavaScript("window.getComputedStyle(document.body,null).getPropertyValue('background-color');");
  const gfx::Color white = gfx::Color::whiteColor();
  if (text.find("rgb") == std::string::npos) return white;
  for (const char* part : {"rgba", "rgb", "(", ")", " "}) replaceAllInQuestion(text, part, "");
  std::vector<double> numbers;
  for (std::size_t start = 0; start <= text.size();) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    numbers.push_back(std::strtod(text.substr(start, comma - start).c_str(), nullptr));
    start = comma + 1;
  }
  if (numbers.size() < 3) return white;
  // An alpha that casts to 0 gives white: "rgba(0, 0, 0, 0)" does, and so does 0.5.
  if (numbers.size() > 3 && static_cast<long>(numbers[3]) == 0) return white;
  return gfx::Color{numbers[0] / 255, numbers[1] / 255, numbers[2] / 255, 1};
}

double SimWebView::evaluateNumber(const std::string& script) {
  // A result that is no number reads as 0.
  return std::strtod(stringByEvaluatingJavaScript(script).c_str(), nullptr);
}

void SimWebView::updateContentSize() {
  // Undoes the switch made for the load.
  if (scrollingSwitchedOff_) {
    scrollView()->setScrollEnabled(true);
    scrollingSwitchedOff_ = false;
  }
  double height = evaluateNumber("document.body.scrollHeight;");
  double width = evaluateNumber("document.body.scrollWidth;");
  gfx::Rect frame = this->frame();
  if (autoFitType_ & kAutoFitHeight) {
    // Height fit keeps the content's proportions at the frame's width: width 300 with content 600
    // × 1200 gives 600. A content size of 0 gives 0.
    frame.size.height = width > 0 ? std::ceil(height * frame.size.width / width) : 0;
  }
  if (autoFitType_ & kAutoFitWidth) {
    // Width fit uses the frame's height, already changed when both fits are set.
    frame.size.width = height > 0 ? std::ceil(width * frame.size.height / height) : 0;
  }
  setFrame(frame);
  scrollSize_ = {width, height};
}

// Requests

bool SimWebView::webViewShouldStartLoad(webview::WebView&, const webview::WebRequest& request,
                                        webview::NavigationType type) {
  if (request.url == kLoadCompleteMarker) {
    // The marker from the load listener ends the progress and is not loaded.
    finishLoadProgress(std::nullopt);
    return false;
  }
  // A handler, when set, decides alone; picture clicks and refused links are not looked at.
  if (shouldStartLoadRequestHandler_) return shouldStartLoadRequestHandler_(request, type);
  if (handlerRequest(request.url, type)) return false;
  // For a URL page, a main-frame navigation other than back or forward to a new http(s) address
  // becomes webviewURL_ and restarts the progress.
  if (!isHtmlContent() && type != webview::NavigationType::BackForward && request.mainDocumentURL == request.url) {
    auto url = fnd::Url::parse(request.url);
    bool jumpWithinPage = false;
    if (url && url->fragment()) {
      std::string withoutFragment = request.url.substr(0, request.url.size() - url->fragment()->size() - 1);
      jumpWithinPage = withoutFragment == this->request().url;
    }
    std::string scheme = url ? url->scheme() : std::string();
    if (url && !jumpWithinPage && (scheme == "http" || scheme == "https")) {
      webviewURL_ = std::make_shared<const fnd::Url>(*url);
      resetLoadProgress();
    }
  }
  return true;
}

bool SimWebView::handlerRequest(const std::string& url, webview::NavigationType type) {
  if (type == webview::NavigationType::LinkClicked && url.ends_with(kRefusedPictureLinkSuffix)) return true;
  if (bShowDetailPic_ && url.starts_with(kImageClickPrefix)) {
    // The text after the prefix is the picture's address.
    openPicture(url.substr(std::string(kImageClickPrefix).size()));
    return true;
  }
  return false;
}

// Any page can ask for "webimage:click:" with any text after it, so only web addresses are
// fetched, and files only from inside the image cache's folder.
void SimWebView::openPicture(const std::string& address) {
  auto url = fnd::Url::parse(address);
  if (!url) return;
  std::string scheme = url->scheme();
  if (scheme == "file") {
    auto path = fnd::percentDecode(url->path());
    // A file must name no host, decode, and lie inside the image cache's folder.
    if (!path || !url->host().empty() || !isInsideFolder(*path, webimage::ImageCache::shared().directory())) return;
    showPicture(gfx::Image::decodeFile(*path, 1));
    return;
  }
  if (scheme != "http" && scheme != "https") return;
  std::weak_ptr<SimWebView> weak = std::static_pointer_cast<SimWebView>(shared_from_this());
  webimage::ImageDownloader::shared().downloadImage(
      address, nullptr,
      [weak](std::shared_ptr<gfx::Image> image, const fnd::OptionalError&, webimage::CacheType, const std::string&) {
        // Weak, so a download finishing after the view is gone shows nothing.
        if (auto self = weak.lock()) self->showPicture(image);
      });
}

void SimWebView::showPicture(const std::shared_ptr<gfx::Image>& image) {
  if (!image) return;
  gfx::Size size = image->size();
  // 40 × 50 = 2000 square points does not open; 50 × 50 does.
  if (size.width * size.height <= kSmallestBrowsedPictureArea) return;
  auto controller = viewController(*this);
  // A picture is shown only when a view controller holds this view to present the browser from.
  if (!controller) return;
  auto kit = SimImagePickerKit::instance();
  kit->setImageContents({std::shared_ptr<const gfx::Image>(image)});
  if (auto browser = kit->showImageBrowserInVC(controller)) {
    browser->setZoomScrollViewBgColor(gfx::Color::whiteColor());
  }
}

// Load progress

void SimWebView::webViewDidStartLoad(webview::WebView&) {
  // Counts loads in flight; maxLoadCount keeps the highest count for incrementLoadProgress.
  ++progress_.loadingCount;
  progress_.maxLoadCount = std::max(progress_.maxLoadCount, progress_.loadingCount);
  startLoadProgress();
}

void SimWebView::startLoadProgress() {
  if (startLoad_) startLoad_();
  // The bar appears only when enabled, still under 10% and really loading; it starts one width to
  // the left, off the view, and moves to 10%.
  if (!showLoadingBar_ || progress_.loadingProgress >= 0.1 || !isLoading()) return;
  const auto& bar = loadingBarView();
  if (loadingBarTintColor_) {
    if (isBelowSystemVersion7()) {
      bar->setBackgroundColor(*loadingBarTintColor_);
    } else {
      bar->setTintColor(loadingBarTintColor_);
    }
  }
  double width = bounds().size.width;
  bar->setFrame({-width, scrollView()->contentInset().top, width, kLoadingBarHeight});
  bar->setAlpha(1);
  addSubview(bar);
  setLoadingProgress(0.1);
}

void SimWebView::webViewDidFinishLoad(webview::WebView&) { endLoad(std::nullopt); }

void SimWebView::webViewDidFailLoad(webview::WebView&, const fnd::Error& error) {
  // A failed bridge address changes neither count nor progress.
  if (error.userInfo.value(net::kErrorURLKey, "").starts_with(kBridgePrefix)) return;
  if (showLoadingBar_ && loadingBarView_) loadingBarView_->setAlpha(0);
  endLoad(error);
}

void SimWebView::endLoad(const fnd::OptionalError& error) {
  --progress_.loadingCount;
  incrementLoadProgress();
  // A document still interactive gets the load listener, whose marker ends the progress after the
  // load event; any other ends it now.
  if (stringByEvaluatingJavaScript("document.readyState") == "interactive") {
    progress_.interactive = true;
    std::string script = kLoadListenerScript;
    if (disableContextualPopupMenu_) script += "document.body.style.webkitTouchCallout='none';";
    stringByEvaluatingJavaScript(script);
  } else {
    finishLoadProgress(error);
  }
}

void SimWebView::incrementLoadProgress() {
  // The bar rises to at most 50% before the page is interactive and 90% after. From 0.1, with 1 of
  // at most 2 loads left and a ceiling of 0.5: 0.1 + 0.4 × 1/2 = 0.3.
  float ceiling = progress_.interactive ? 0.9f : 0.5f;
  float progress = static_cast<float>(progress_.loadingProgress);
  if (progress_.maxLoadCount <= 0) {
    setLoadingProgress(ceiling);
    return;
  }
  float raised = progress + (ceiling - progress) * static_cast<float>(progress_.loadingCount) /
                                static_cast<float>(progress_.maxLoadCount);
  setLoadingProgress(std::min(ceiling, raised));
}

void SimWebView::setLoadingProgress(double progress) {
  // Progress only rises; 0 alone may set it lower, as a reset.
  if (progress != 0 && progress <= progress_.loadingProgress) return;
  progress_.loadingProgress = progress;
  if (!showLoadingBar_ || !loadingBarView_) return;
  auto bar = loadingBarView_;
  gfx::Rect frame = bar->frame();
  // Places the bar's right edge at that fraction of the view's width.
  frame.origin.x = bounds().size.width * progress - frame.size.width;
  std::weak_ptr<SimWebView> weak = std::static_pointer_cast<SimWebView>(shared_from_this());
  ui::ViewAnimation::animate(
      kProgressAnimationDuration, 0s, ui::ViewAnimationOptionCurveEaseOut, [&] { bar->setFrame(frame); },
      [weak, bar](bool) {
        auto self = weak.lock();
        // The bar fades only when the progress is at 1 when its move ends.
        if (!self || self->progress_.loadingProgress != 1) return;
        ui::ViewAnimation::animate(kProgressAnimationDuration, [&] { bar->setAlpha(0); });
      });
}

void SimWebView::resetLoadProgress() {
  progress_.loadingCount = 0;
  progress_.maxLoadCount = 0;
  progress_.interactive = false;
  setLoadingProgress(0);
  if (resetLoad_) resetLoad_();
}

void SimWebView::finishLoadProgress(const fnd::OptionalError& error) {
  // The reload snapshot is dropped as the new page is shown.
  if (reloadPreview_) {
    reloadPreview_->removeFromSuperview();
    reloadPreview_.reset();
  }
  setLoadingProgress(1);
  updateContentSize();
  // Pictures done: the mask goes; a fetch still held: a spinner; otherwise the retry tip.
  if (isImageFinishLoad()) {
    showMarkView(false);
  } else if (imagePrefetcher_) {
    showImageLoading();
  } else {
    showErrorTip();
  }
  finishStatus_ = error ? 2 : 1;
  if (completeLoad_) completeLoad_(*this, finishStatus_);
}

// The mask

void SimWebView::showMarkView(bool show) {
  if (show) {
    // Showing replaces any mask with a fresh white one covering the whole view.
    if (mask_) showMarkView(false);
    mask_ = std::make_shared<ui::View>(bounds());
    mask_->setBackgroundColor(gfx::Color::whiteColor());
    mask_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    addSubview(mask_);
    return;
  }
  if (!mask_) return;
  // Spinners stop and the empty view goes before the mask is removed.
  for (const auto& subview : mask_->subviews()) {
    if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(subview)) spinner->stopAnimating();
  }
  SimEmptyView::removeFromView(*mask_);
  mask_->removeFromSuperview();
  mask_.reset();
}

void SimWebView::showImageLoading() {
  showMarkView(true);
  if (mask_->bounds().size.height < kSpinnerMaskHeight) {
    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter({mask_->bounds().midX(), mask_->bounds().midY()});
    // Flexible margins keep the spinner centred as the mask resizes.
    spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin |
                                 ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleBottomMargin);
    mask_->addSubview(spinner);
    spinner->startAnimating();
  } else {
    SimLoading::showEmptyLoadingInView(mask_);
  }
}

void SimWebView::showErrorTip() {
  showMarkView(true);
  std::weak_ptr<SimWebView> weak = std::static_pointer_cast<SimWebView>(shared_from_this());
  // A tap retries the pictures; weak, so a tip outliving the view does nothing.
  SimEmptyView::showInView(mask_, "icon_empty_error", "题目图片加载失败\n点击重试加载", [weak] {
    if (auto self = weak.lock()) self->htmlFailLoadToRetry();
  });
}

void SimWebView::htmlFailLoadToRetry() {
  // Restarts the fetch, which loads the page at once when every file is already on disk; otherwise
  // shows the spinner.
  prefetchImageURL();
  if (!isImageFinishLoad()) showImageLoading();
}
